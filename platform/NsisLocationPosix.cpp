/*
 * Finds the folder that holds makensis and the folder that holds its data on a POSIX system. The
 * program folder comes from a walk along PATH, and the data folder is then derived from it unless
 * NSISDIR overrides it. An empty string means that nothing was found.
 */
#include "platform/NsisLocation.h"

#include "platform/FileIo.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace quarix {

std::string FindProgramOnPath(const std::string& program, const std::string& pathList) {
    size_t start = 0;
    // The bound is inclusive, so the last entry needs no colon after it: "/a:/b" (size 5) yields
    // starts 0 and 3, then 6 ends the loop.
    while (start <= pathList.size()) {
        size_t end = pathList.find(':', start);
        if (end == std::string::npos) {
            end = pathList.size();
        }
        const std::string dir = pathList.substr(start, end - start);
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / program;
            std::error_code ec;
            // Directories can pass the X_OK test too, so the file type is checked first.
            if (std::filesystem::is_regular_file(candidate, ec) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return dir;
            }
        }
        start = end + 1;
    }
    return {};
}

std::string FindNsisDir() {
    const char* path = std::getenv("PATH");
    return FindProgramOnPath("makensis", path != nullptr ? path : "");
}

std::string MakensisProgram(const std::string& nsisDir) {
    return nsisDir + "/makensis";
}

std::string FindNsisDataDir(const std::string& nsisDir) {
    // makensis itself reads this variable before its built-in folder.
    const char* fromEnvironment = std::getenv("NSISDIR");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    if (nsisDir.empty()) {
        return {};
    }
    // The folder on PATH may hold a link to the program; its real folder counts too.
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> programFolders{fs::path(nsisDir)};
    // A link /usr/local/bin/makensis to /opt/nsis/bin/makensis adds /opt/nsis/bin, whose neighbour
    // /opt/nsis/share/nsis is then tried.
    const fs::path real = fs::canonical(fs::path(nsisDir) / "makensis", ec);
    if (!ec) {
        programFolders.push_back(real.parent_path());
    }
    for (const fs::path& folder : programFolders) {
        for (const fs::path& candidate : {folder / ".." / "share" / "nsis", folder}) {
            // A Stubs subfolder is what marks a data folder.
            if (fs::is_directory(candidate / "Stubs", ec)) {
                const fs::path resolved = fs::canonical(candidate, ec);
                return ec ? candidate.string() : resolved.string();
            }
        }
    }
    return {};
}

} // namespace quarix
