/*
 * Keeps the timeout message in one place, so both platforms' lock loops throw the same text.
 */
#include "platform/FileLock.h"

namespace quarix {

std::string FileLockedText(const std::string& path) {
    return path + " is being written by another program (another Quarix or quarix-cli); "
                  "nothing was changed. Try again when it has finished";
}

} // namespace quarix
