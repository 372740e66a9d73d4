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

// "Cannot create file <path>", followed by the system's reason when there is one
// ("Cannot create file <path>. No space left on device"): a user cannot mend a save
// without knowing whether the folder is missing, the disk full or the file refused.
PlatformError CannotCreateFile(const std::string& path, const std::string& reason = {});
PlatformError CannotOpenFile(const std::string& path);
PlatformError ListIndexOutOfBounds(long long index);

} // namespace quarix
