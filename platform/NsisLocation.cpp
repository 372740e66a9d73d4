#include "platform/NsisLocation.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quarix {

std::string FindProgramOnPath(const std::string& program, const std::string& pathList) {
    size_t start = 0;
    while (start <= pathList.size()) {
        size_t end = pathList.find(':', start);
        if (end == std::string::npos) {
            end = pathList.size();
        }
        const std::string dir = pathList.substr(start, end - start);
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / program;
            std::error_code ec;
#ifdef _WIN32
            if (std::filesystem::is_regular_file(candidate, ec)) {
#else
            if (std::filesystem::is_regular_file(candidate, ec) &&
                ::access(candidate.c_str(), X_OK) == 0) {
#endif
                return dir;
            }
        }
        start = end + 1;
    }
    return {};
}

#ifdef _WIN32

std::string FindNsisDir() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\NSIS", 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::string value;
    DWORD type = 0;
    DWORD size = 0;
    // A value that is not text is treated as absent.
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        value.resize(size);
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &size) == ERROR_SUCCESS) {
            value.resize(std::min<size_t>(size, value.size()));
            while (!value.empty() && value.back() == '\0') {
                value.pop_back();
            }
        } else {
            value.clear();
        }
    }
    RegCloseKey(key);
    return value;
}

std::string FindNsisDataDir(const std::string& nsisDir) {
    return nsisDir;
}

#else

std::string FindNsisDir() {
    const char* path = std::getenv("PATH");
    return FindProgramOnPath("makensis", path != nullptr ? path : "");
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
    const fs::path real = fs::canonical(fs::path(nsisDir) / "makensis", ec);
    if (!ec) {
        programFolders.push_back(real.parent_path());
    }
    for (const fs::path& folder : programFolders) {
        for (const fs::path& candidate : {folder / ".." / "share" / "nsis", folder}) {
            if (fs::is_directory(candidate / "Stubs", ec)) {
                const fs::path resolved = fs::canonical(candidate, ec);
                return ec ? candidate.string() : resolved.string();
            }
        }
    }
    return {};
}

#endif

} // namespace quarix
