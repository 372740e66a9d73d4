/*
 * Builds the inputs of the generator tests and returns the generated script as plain strings, so
 * that a test can compare it element by element. Generate starts from an empty ScriptLines on each
 * call, so one run leaves nothing behind for the next.
 */
#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "script/Generator.h"
#include "tests/support/DemoProject.h"

#include <string>
#include <vector>

namespace quarix::testing {

inline FileEntry Row(std::string path, std::string shortcut, std::string uninstall,
                     std::string folder = {}) {
    return FileEntry{std::move(path), std::move(shortcut), std::move(uninstall), std::move(folder)};
}

// Start-up data whose program folder is `programDir` (where graphics.ini is read).
inline StartupData StartupIn(std::string programDir) {
    StartupData startup;
    startup.ProgramDir = std::move(programDir);
    return startup;
}

inline std::vector<std::string> Generate(const Project& project, const StartupData& startup) {
    ScriptLines lines;
    CreateScript(project, startup, lines);
    return lines.Elements();
}

} // namespace quarix::testing
