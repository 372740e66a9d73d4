#pragma once

#include "script/ProjectCheck.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// makensis names the installer it wrote on a line of its output:
//   Output: "/path/to/Setup.exe"
// Returns that path without its quotes, as makensis wrote it (a relative path is
// relative to the script's folder, where makensis works); empty text when no line
// names one.
std::string InstallerFromMakensisOutput(std::string_view output);

// The count makensis gives in its closing "N warnings:" line; 0 when it gives none.
int MakensisWarningCount(std::string_view output);

// The line of the script at `scriptPath` that makensis's "Error in script "..." on line
// N" names. makensis names the script as it was given; a name that differs from the path
// still counts when its file name is the same. Nothing when no such line names it.
std::optional<size_t> MakensisErrorLine(std::string_view output, std::string_view scriptPath);

// The setup row or file row a line of a generated script (`lines` as the file holds
// them, `lineNumber` counted from 1) comes from: a define's row, the row whose file a
// File, CreateShortCut or Delete line names, or the row of the first define the line
// uses. Nothing for the script's fixed lines.
std::optional<ProblemPlace> PlaceOfScriptLine(const std::vector<std::string>& lines,
                                              size_t lineNumber);

} // namespace quarix
