#pragma once

#include "model/SetupLabels.h"
#include "model/SetupRows.h"

#include <string>
#include <string_view>

namespace quarix {

// The text with every CR, LF and NUL replaced by a blank. A version string comes from
// someone else's file, and a line break in it would add lines of its own (such as a
// "!system" line) to the generated script.
std::string SingleLineText(std::string_view text);

// "Copy version information": reads the version information of the file at filePath
// and writes, in this order, its FileDescription to "Application Name", its fixed
// file version to "Application Version" and its CompanyName to "Application
// Publisher". Each row is written also when the value is empty; a missing row is
// appended. A file without version information gives "", "0.0.0.0", "".
void CopyVersionInformation(const std::string& filePath, SetupRows& setup);

} // namespace quarix
