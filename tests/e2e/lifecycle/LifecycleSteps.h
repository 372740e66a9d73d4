#pragma once

#include "tests/e2e/lifecycle/RandomProduct.h"

#include <random>
#include <string>
#include <vector>

namespace quarix::testing {

// One thing that happens to an installation: the installer of a version runs silently
// (an upgrade, downgrade or reinstall when one is installed), the uninstaller runs, or
// the user edits a kept settings file or puts a file of their own into the install folder.
struct LifecycleStep {
    enum class Kind { Install, Uninstall, EditKeptFile, AddUserFile };
    Kind kind = Kind::Install;
    size_t version = 0;       // Install: the version's index
    bool otherFolder = false; // Install: into a folder given with /D=, not the default
    unsigned pick = 0;        // EditKeptFile, AddUserFile: which file, where

    std::string Text(const Product& product) const;
};

using LifecycleSteps = std::vector<LifecycleStep>;

// 4 to 9 steps that begin with an install.
LifecycleSteps RandomSteps(const Product& product, std::mt19937_64& random);

std::string DescribeSteps(const Product& product, const LifecycleSteps& steps);

// The same steps without version `version`: its installs dropped, later versions renumbered.
LifecycleSteps WithoutVersion(const LifecycleSteps& steps, size_t version);

} // namespace quarix::testing
