// Feeds arbitrary text through the script line reader and the import, with the setup
// rows of the shipped fields.ini. A platform error raised by the import (a list index
// out of bounds) is behaviour the program shows to the user; anything else is a fault.
#include "model/ScriptLines.h"
#include "model/Startup.h"
#include "platform/PlatformError.h"
#include "script/Import.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const quarix::StartupData& Startup() {
    // Start-up reads the configuration beside the executable; point it at config/.
    static const quarix::StartupData startup =
        quarix::LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    return startup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quarix::ScriptLines lines;
    for (std::string& element : quarix::ScriptLines::SplitIntoElements(text)) {
        lines.Append(std::move(element));
    }
    if (lines.Count() > 0) {
        static_cast<void>(quarix::IsCreatedByQuarix(lines));
    }
    quarix::Project project;
    try {
        quarix::AnalyzeScript(lines, Startup(), project);
    } catch (const quarix::PlatformError&) {
    }
    return 0;
}
