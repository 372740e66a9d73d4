#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "script/ImportDroppedLines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quarix {

// How a Quarix script differs from what Quarix writes for the project read from it:
// the lines someone added or changed by hand, and the lines of Quarix's that are gone.
// Writing the project again replaces the one and puts back the other.
struct HandEdits {
    size_t unwrittenCount = 0; // lines of the script that Quarix does not write
    size_t missingCount = 0;   // lines Quarix writes that the script lacks
    size_t firstLine = 0;      // 1-based: the script's line where the first difference is
    // The first few lines that differ, as the script has them (Quarix's own where only
    // lines are missing).
    std::vector<std::string> firstLines;
};

// Compares a script that Quarix wrote (its first line is the marker line) with the script
// each known layout, today's and earlier ones, makes of `project`, the project read from
// it. Nothing when it is one of them, line for line; else the differences from the
// closest. A script of another maker is not compared: nothing. Linear in the script's
// size while the differences are few; many differences are still told in linear time.
std::optional<HandEdits> FindHandEdits(const ScriptLines& lines, const Project& project,
                                       const StartupData& startup);

// Reads a script as Open does: resets the project and imports the lines; for a Quarix
// script, compares it with what Quarix writes for that project (FindHandEdits), then
// takes an InstallDir line edited by hand as the Installation Path, the folder the
// installer really uses. The hand edits, if any.
std::optional<HandEdits> OpenScript(const ScriptLines& lines, const StartupData& startup,
                                    Project& project);

// What opening a script found besides the project.
struct OpenedScript {
    std::optional<HandEdits> handEdits;       // a Quarix script edited by hand
    std::optional<DroppedLines> droppedLines; // another maker's script: what writing drops
};

// OpenScript for a script in `scriptFolder` (absolute; empty when not known), where the
// File lines of another maker's script, and File lines with options added by hand to a
// Quarix script, find the files their wildcards and /r name (see ReadForeignFileLine).
OpenedScript OpenScriptFile(const ScriptLines& lines, const StartupData& startup,
                            const std::string& scriptFolder, Project& project);

// "<path> was changed outside Quarix: 5 lines that Quarix does not write, from line
// 12: "...", "...", "..."" (and the lines Quarix writes that are missing).
std::string HandEditsText(const std::string& path, const HandEdits& edits);

} // namespace quarix
