#pragma once

#include "model/StartupData.h"

#include <string>

namespace quarix {

// Where View Script, and Create Executable for a project without a file, write the
// script: "test.nsi" in the program's folder when this user may write there (a build
// tree, a portable copy); otherwise, as for a copy installed in /usr/bin, in the
// per-user data folder, which is made when missing.
std::string ScratchScriptPath(const StartupData& startup);

} // namespace quarix
