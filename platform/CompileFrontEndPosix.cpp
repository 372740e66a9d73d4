#include "platform/CompileFrontEnd.h"

namespace quarix {

// NSIS brings no window of its own here: Quarix's compile window runs makensis.
bool NsisCompileWindowIsUsed() {
    return false;
}

bool StartNsisCompileWindow(const std::string&, const std::string&) {
    return false;
}

} // namespace quarix
