#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What the import of another maker's script carried into the project, line by line, so
// that what a save would drop can be told (see FindDroppedLines).
struct ForeignReading {
    // In: the folder that the File lines' wildcards and /r are read from; empty: they are
    // not read, and their lines are dropped.
    std::string scriptFolder;
    // Out: per line, whether it was read into the project.
    std::vector<bool> read;
    // Out: lines read but for a part the project cannot hold: the 0-based line and the part.
    std::vector<std::pair<size_t, std::string>> notKept;
};

// The same, and for a script that Quarix did not write (no marker line) beyond what the
// lines of Quarix's own tell: its Name, InstallDir, OutFile and VIProductVersion become
// setup values, and its File lines rows with their options read (see ReadForeignFileLine).
// In a Quarix script, a File line with options (added by hand) is read so as well.
void AnalyzeScript(const ScriptLines& lines, const StartupData& startup, Project& project,
                   ForeignReading& foreign);

} // namespace quarix
