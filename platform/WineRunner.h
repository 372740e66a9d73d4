#pragma once

#include "platform/ProgramCall.h"

#include <string>

namespace quarix {

// Running Windows installers under wine is for the systems without Windows: the
// functions below are not built for Windows.

// The full path of `wine` on the search list `pathList` (entries separated by ':');
// empty text when there is none.
std::string FindWine(const std::string& pathList);

// The same, on the PATH of this process.
std::string FindWineOnPath();

enum class InstallerMode { Interactive, Silent };

// Runs an NSIS installer under wine. Interactive: the user walks through its pages.
// Silent: "/S" and, when `targetDir` (a Windows path such as C:\Target) is given,
// "/D=" + targetDir as the last argument; NSIS takes the rest of its command line as the
// folder and accepts no quotes there, so a folder with blanks cannot be passed this way.
ProgramCall InstallerCall(const std::string& wine, const std::string& installerPath,
                          InstallerMode mode, const std::string& targetDir = {});

} // namespace quarix
