/*
 * Wraps the system's version calls so that callers get vectors, optionals and strings instead of
 * raw buffers. A block is fetched first and then queried.
 */
#include "platform/VersionApi.h"

#include <array>
#include <cstring>

#include <windows.h>

#include <winver.h>

namespace quarix {

std::vector<unsigned char> SystemVersionBlock(const std::string& path) {
    // The system asks for this variable but makes no use of it; the second call gets a plain 0.
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) {
        return {};
    }
    std::vector<unsigned char> block(size);
    if (!::GetFileVersionInfoA(path.c_str(), 0, size, block.data())) {
        return {};
    }
    return block;
}

std::optional<SystemVersionValue> QuerySystemVersionValue(std::vector<unsigned char>& block,
                                                          const std::string& subBlock) {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(block.data(), subBlock.c_str(), &value, &length) || value == nullptr) {
        return std::nullopt;
    }
    // The pointer leads into the block itself, so it holds only while the block lives and is not
    // resized.
    return SystemVersionValue{value, length};
}

std::string SystemLanguageName(std::uint32_t translation) {
    // Filled with zeros, so a call that writes nothing gives an empty name.
    std::array<char, 256> name{};
    ::VerLanguageNameA(translation, name.data(), static_cast<DWORD>(name.size()));
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

} // namespace quarix
