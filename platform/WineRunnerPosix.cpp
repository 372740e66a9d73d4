/*
 * Finds wine and builds the call that runs an installer under it; nothing is started here.
 */
#include "platform/WineRunner.h"

#include "platform/NsisLocation.h"

#include <cstdlib>

namespace quarix {

namespace {

// Wine's own diagnostics would drown the installer's output.
const std::pair<std::string, std::string> kQuietWine{"WINEDEBUG", "-all"};

} // namespace

std::string FindWine(const std::string& pathList) {
    const std::string dir = FindProgramOnPath("wine", pathList);
    return dir.empty() ? std::string() : dir + "/wine";
}

std::string FindWineOnPath() {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is unset, and a std::string must not be made from null.
    return FindWine(path != nullptr ? path : "");
}

ProgramCall InstallerCall(const std::string& wine, const std::string& installerPath,
                          InstallerMode mode, const std::string& targetDir) {
    ProgramCall call{wine, {installerPath}, {kQuietWine}};
    if (mode == InstallerMode::Silent) {
        // Silent with C:\Target gives the arguments installer, "/S", "/D=C:\Target". Interactive
        // mode ignores targetDir.
        call.arguments.emplace_back("/S");
        if (!targetDir.empty()) {
            call.arguments.push_back("/D=" + targetDir);
        }
    }
    return call;
}

} // namespace quarix
