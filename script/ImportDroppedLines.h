#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "script/Import.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quarix {

// The commands of another maker's script that the script Quarix writes for the project
// read from it does not carry: writing it drops them.
struct DroppedLines {
    size_t count = 0;
    size_t firstLine = 0; // 1-based
    // The first few, quoted as the script has them, with the part of a line read only in
    // part ("\"File /a \"x.dll\"\" (its /a)").
    std::vector<std::string> shown;
};

// The lines that are neither read into `project` (see ForeignReading) nor written, as
// they stand, by the script Quarix makes of it. Blank lines, comments and the lines that
// only open or close a section or function are not counted: the new script has its own.
// Nothing when no line is dropped. Linear in the two scripts' sizes.
std::optional<DroppedLines> FindDroppedLines(const ScriptLines& lines,
                                             const ForeignReading& reading, const Project& project,
                                             const StartupData& startup);

// "17 lines that Quarix cannot carry over, from line 3: "...", "...", "..." and 14 more"
std::string DroppedLinesText(const DroppedLines& dropped);

} // namespace quarix
