#pragma once

#include "model/Project.h"
#include "tests/e2e/WineSession.h"

#include <string>

namespace quarix::testing {

// Generates the project's script into `scriptDir` (made when missing) under `scriptName`,
// compiles it with makensis for the session's target and returns the installer's path
// as makensis names it; a failed compile fails the calling test and returns empty text.
std::string BuildInstaller(const Project& project, const std::string& scriptDir,
                           const std::string& scriptName, const WineSession& session);

} // namespace quarix::testing
