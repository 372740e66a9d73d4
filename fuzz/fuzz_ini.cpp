// Feeds arbitrary text to the profile-file reader and asks for everything it found.
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quarix::IniFile ini = quarix::IniFile::FromText(text);
    for (const std::string& section : ini.SectionNames()) {
        for (const std::string& key : ini.KeyNames(section)) {
            static_cast<void>(ini.ReadString(section, key, "fallback"));
        }
    }
    static_cast<void>(ini.ReadString("Basic", "APPLICATION_NAME", "UNKNOWN"));
    return 0;
}
