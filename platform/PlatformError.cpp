/*
 * Builds PlatformError values with fixed wordings; the functions return them and leave the
 * throwing to the caller.
 */
#include "platform/PlatformError.h"

namespace quarix {

PlatformError CannotCreateFile(const std::string& path, const std::string& reason) {
    std::string message = "Cannot create file " + path;
    // Without a reason the message ends at the path.
    if (!reason.empty()) {
        message += ". " + reason;
    }
    return PlatformError(message);
}

PlatformError CannotOpenFile(const std::string& path) {
    return PlatformError("Cannot open file " + path);
}

PlatformError ListIndexOutOfBounds(long long index) {
    return PlatformError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace quarix
