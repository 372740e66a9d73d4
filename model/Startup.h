#pragma once

#include "model/StartupData.h"

#include <string>

namespace quarix {

// Reads the start-up data: ProgramDir from the executable's path, fields.ini and
// graphics.ini, and the NSIS folder. The configuration files are looked for beside the
// executable, and when neither is there, in ../share/quarix relative to it (where an
// installed copy keeps them). Missing configuration is not an error; a fields.ini with a
// row the script cannot carry is (std::runtime_error naming the file and the key).
StartupData LoadStartupData(const std::string& executablePath);

// As above, with the NSIS folder given (tests point start-up at a folder of their own).
StartupData LoadStartupData(const std::string& executablePath, std::string nsisDir);

// ProgramDir joined with a file name by the platform's separator.
std::string ProgramFile(const StartupData& startup, std::string_view fileName);

// A configuration file: ConfigDir (or ProgramDir) joined with the file name.
std::string ConfigFile(const StartupData& startup, std::string_view fileName);

} // namespace quarix
