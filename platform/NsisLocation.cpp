#include "platform/NsisLocation.h"

#include <cstdlib>
#include <filesystem>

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

#else

std::string FindNsisDir() {
    const char* path = std::getenv("PATH");
    return FindProgramOnPath("makensis", path != nullptr ? path : "");
}

#endif

} // namespace quarix
