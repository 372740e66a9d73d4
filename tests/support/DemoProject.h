#pragma once

#include "model/Project.h"

#include <utility>

namespace quarix::testing {

// The small project most tests start from: Demo v1.2 by Example Soft, the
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

} // namespace quarix::testing
