#pragma once
// The project the benchmarks fill with rows: every setup value set, as a user finishes
// the form before a release, so that generation takes every path it can.
#include "model/Project.h"

#include <cstddef>

namespace quarix::bench {

inline Project FilledInProject() {
    Project project;
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Version", "1.2.3");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Installation License", "(none)");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    return project;
}

// Mixed extensions, so that about a third of the rows get a shortcut and most are
// removed at uninstall.
inline const char* MixedExtension(std::size_t row) {
    static const char* const kExtensions[] = {".exe", ".dll", ".txt", ".ini", ".dat", ".doc"};
    return kExtensions[row % 6];
}

} // namespace quarix::bench
