#pragma once

#include "model/SetupLabels.h"
#include "model/SetupRows.h"
#include "model/SingleLineText.h"

#include <string>

namespace quarix {

class FileVersionInfo;

// True when the file carries a version resource at all; a plain text file, an
// executable without one or a damaged image does not.
bool HasVersionInformation(const FileVersionInfo& info);

// "Copy version information": writes, in this order, the FileDescription to
// "Application Name", the fixed file version to "Application Version" and the
// CompanyName to "Application Publisher". Each row is written also when its value is
// empty (a resource that has some strings but not others); a missing row is appended.
// Without version information nothing is written and the result is false: blanking
// the rows would only lose what the user typed.
bool CopyVersionInformation(const FileVersionInfo& info, SetupRows& setup);
// The same for the file at filePath.
bool CopyVersionInformation(const std::string& filePath, SetupRows& setup);

} // namespace quarix
