#pragma once

#include "model/FileEntry.h"
#include "model/SetupRows.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The main program is named by where it lands below the install folder ("bin\app.exe",
// or "app.exe" in the install folder itself), so a row keeps its name however the
// source paths of the build move.
std::string InstalledPathOf(const FileEntry& file);

// A row that installs a program (".exe", any letter case).
bool IsProgramRow(const FileEntry& file);

// The installed paths of the program rows, in row order, each once.
std::vector<std::string> ProgramChoices(const FileEntries& files);

// The choices of a setup row, with the listed programs where they follow.
std::vector<std::string> ChoicesWithPrograms(const SetupRows::Aid& aid, const FileEntries& files);

inline constexpr size_t kNoMainProgram = static_cast<size_t>(-1);

// The first program row whose installed path is `name` as Windows compares names, or
// kNoMainProgram (also for "(none)" and empty text).
size_t MainProgramRow(const FileEntries& files, std::string_view name);

} // namespace quarix
