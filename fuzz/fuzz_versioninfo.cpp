// Feeds arbitrary bytes to the version information reader, both as a whole file and as
// a bare version block. It must never read outside the bytes, whatever they claim.
#include "versioninfo/FileVersionInfo.h"
#include "versioninfo/VersionBlock.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quarix::FileVersionInfo info = quarix::FileVersionInfo::FromImage(bytes);
    static_cast<void>(info.FixedVersionText());

    const std::span<const unsigned char> block(data, size);
    for (const char* subBlock :
         {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904B0\\CompanyName"}) {
        const auto value = quarix::QueryVersionValue(block, subBlock);
        if (value) {
            static_cast<void>(quarix::Utf16ToUtf8(block.subspan(value->offset, value->length)));
        }
    }
    return 0;
}
