#pragma once

// Windows only: the parts of signing with signtool that do not need signtool itself.
#include <string>
#include <string_view>

namespace quarix {

// The friendly name that marks a certificate Quarix put into the user's personal store
// for the length of one build, with the ID of the process that put it there, so that a
// later build can tell the leftover of a build that died from one still running.
std::string TemporaryCertificateName(unsigned long processId);

// signtool.exe: in the first folder of `pathList` (entries separated by ';') that holds
// it, else in the Windows SDK's `kitsBin` folder (Windows Kits\10\bin), in the x64 folder
// of the newest version that has one (versions compared number by number), else in
// kitsBin\x64. Empty text when there is none.
std::string FindSigntool(const std::string& pathList, const std::string& kitsBin);

// makensis hands the uninstaller's signing command to cmd.exe, with each path and the
// time-stamp server inside double quotes. Inside them cmd still reads % (variables), !
// (variables, where the machine turns delayed expansion on) and the quote itself, and
// makensis reads ' (the end of its own quoting) and $ (its variables): a text holding
// one of those, or a line break, is not put there.
bool SafeInFinalizeCommand(std::string_view text);

} // namespace quarix
