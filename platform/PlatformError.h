#pragma once

#include <stdexcept>
#include <string>

namespace quarix {

// An error the operating system or runtime reports inside a command. Its message is
// what the application's error box shows; the texts are the platform's own.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

PlatformError CannotCreateFile(const std::string& path);
PlatformError CannotOpenFile(const std::string& path);
PlatformError ListIndexOutOfBounds(long long index);

} // namespace quarix
