#pragma once

#include <string>

namespace quarix {

// Who runs a compile that Create Executable starts. Where NSIS has a window of its own
// around the compiler (makensisw, on Windows), the script is handed to it and it shows
// the run; elsewhere Quarix runs its build pipeline in its own compile window. The
// platform the program is built for decides, once; quarix-cli always runs the pipeline.
bool NsisCompileWindowIsUsed();

// Starts NSIS's window, nsisDir\makensisw.exe, with the script's path as its one
// argument, never through a shell; false when it could not be started, and always
// where NsisCompileWindowIsUsed() is false.
bool StartNsisCompileWindow(const std::string& nsisDir, const std::string& scriptPath);

} // namespace quarix
