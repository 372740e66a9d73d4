#pragma once

#include "rehearsal/RehearsalReport.h"
#include "rehearsal/Snapshot.h"

#include <string>
#include <vector>

namespace quarix {

// The Add/Remove programs entries of a snapshot (both views, HKLM and HKCU), by key.
std::vector<UninstallEntry> UninstallEntriesIn(const Snapshot& snapshot);

// The program an UninstallString names and the arguments after it:
// "\"C:\\App\\Uninstall.exe\" /x" -> {"C:\\App\\Uninstall.exe", {"/x"}}.
struct UninstallCommand {
    std::string program;
    std::vector<std::string> arguments;
};
UninstallCommand SplitUninstallCommand(const std::string& command);

// The install folder an entry names: its InstallLocation, else the uninstaller's folder;
// without quotes or a closing "\\".
std::string InstallFolderOf(const UninstallEntry& entry);

} // namespace quarix
