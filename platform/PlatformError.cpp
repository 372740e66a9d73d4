#include "platform/PlatformError.h"

namespace quarix {

PlatformError CannotCreateFile(const std::string& path) {
    return PlatformError("Cannot create file " + path);
}

PlatformError CannotOpenFile(const std::string& path) {
    return PlatformError("Cannot open file " + path);
}

PlatformError ListIndexOutOfBounds(long long index) {
    return PlatformError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace quarix
