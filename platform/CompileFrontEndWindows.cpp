#include "platform/CompileFrontEnd.h"

#include "platform/StartProgram.h"

namespace quarix {

bool NsisCompileWindowIsUsed() {
    return true;
}

bool StartNsisCompileWindow(const std::string& nsisDir, const std::string& scriptPath) {
    // The front end is the user's to close; it runs on after this returns.
    return StartNsisFrontEnd(nsisDir, scriptPath).has_value();
}

} // namespace quarix
