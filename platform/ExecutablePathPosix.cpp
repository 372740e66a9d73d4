/*
 * Reads the link /proc/self/exe without throwing; a failed read gives empty text.
 */
#include "platform/ExecutablePath.h"

#include <filesystem>

namespace quarix {

std::string RunningExecutablePath() {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace quarix
