#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "script/Generator.h"

#include <string>
#include <vector>

namespace quarix::testing {

inline FileEntry Row(std::string path, std::string shortcut, std::string uninstall,
                     std::string folder = {}) {
    return FileEntry{std::move(path), std::move(shortcut), std::move(uninstall), std::move(folder)};
}

// The small project most generator tests start from: Demo v1.2 by Example Soft, the
// three installation rows at their defaults, and the given files.
inline Project DemoProject(FileEntries files = {}) {
    Project project;
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Version", "v1.2");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Application Website", "");
    project.setup.Write("Installation License", "(none)");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    project.files = std::move(files);
    return project;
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
