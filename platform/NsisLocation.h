#pragma once

#include <string>

namespace quarix {

// The NSIS installation folder: on Windows the default value of HKLM\Software\NSIS
// (32-bit view); elsewhere the folder that holds `makensis` on PATH. Empty text when
// there is none. Reads only, never creates anything.
std::string FindNsisDir();

// The folder that makensis calls ${NSISDIR}, where it finds its Include, Contrib and
// Stubs folders: on Windows the installation folder itself; elsewhere the NSISDIR
// environment variable when set, else the package's data folder beside the program's
// (<prefix>/share/nsis for <prefix>/bin), else the program's own folder. Empty text when
// no such folder holds the compiler's stubs.
std::string FindNsisDataDir(const std::string& nsisDir);

// The command-line compiler in the NSIS folder: nsisDir/makensis, or on Windows
// nsisDir\makensis.exe (makensisw.exe is NSIS's window around it).
std::string MakensisProgram(const std::string& nsisDir);

// Not on Windows, where programs are found in the registry: the folder on the search
// list `pathList` (entries separated by ':') that holds an executable file named
// `program`; empty text when none does.
std::string FindProgramOnPath(const std::string& program, const std::string& pathList);

} // namespace quarix
