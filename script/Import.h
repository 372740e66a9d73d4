#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"

#include <string_view>

namespace quarix {

// The first line of every script Quarix writes.
inline constexpr std::string_view kMarkerLine = ";Created by QUARIX";

// True when the first line is the marker line, byte for byte. Throws
// ListIndexOutOfBounds(0) for an empty list.
bool IsCreatedByQuarix(const ScriptLines& lines);

// "InstallDir <folder>" is where the installer installs to. A folder named without any
// define ("$LOCALAPPDATA\\Demo"), as another maker or a hand edit writes it, becomes the
// Installation Path; Quarix's own line ("${INSTALL_PATH}") is left to the define.
void ReadInstallDir(std::string_view line, Project& project);
void ReadInstallDirLines(const ScriptLines& lines, Project& project);

// Resets the project and rebuilds the setup rows and the file list from the lines.
void AnalyzeScript(const ScriptLines& lines, const StartupData& startup, Project& project);

} // namespace quarix
