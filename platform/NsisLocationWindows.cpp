#include "platform/NsisLocation.h"

#include <algorithm>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quarix {

// NSIS installs as a 32-bit program, so a 64-bit Quarix must read the key through the
// 32-bit view (Software\WOW6432Node) to find it.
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

std::string MakensisProgram(const std::string& nsisDir) {
    return nsisDir + "\\makensis.exe";
}

std::string FindNsisDataDir(const std::string& nsisDir) {
    return nsisDir;
}

} // namespace quarix
