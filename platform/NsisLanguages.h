#pragma once

#include <string>
#include <vector>

namespace quarix {

// The languages of the Modern UI that the NSIS installation with this data folder
// (FindNsisDataDir) provides: the names of the .nsh files in its "Contrib/Language files"
// folder, such as "German", sorted by byte. Empty when the folder cannot be listed.
std::vector<std::string> ModernUiLanguages(const std::string& nsisDataDir);

} // namespace quarix
