#pragma once

#include "model/Project.h"
#include "platform/WineRunner.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/DemoProject.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace quarix::testing {

// The names in a folder of the Linux file system; none when it is not there.
inline std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A test that installs into a copy of the session's booted template: skipped where wine
// or makensis is missing, failed when the template did not boot.
class WinePrefixTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = session_.SkipReason();
        if (!skip.empty()) {
            GTEST_SKIP() << skip;
        }
        ASSERT_EQ(session_.bootError, "");
        prefix_ = std::make_unique<WinePrefix>(session_.wine, session_.templatePath,
                                               work_.File("prefix"));
    }

    // The demo project as version 1.0 with a web site, as a release would be.
    static Project DemoRelease() {
        Project project = DemoProject();
        project.setup.Write("Application Version", "1.0");
        project.setup.Write("Application Website", "https://example.org/");
        return project;
    }

    // A silent install, into `folder` when one is given.
    RunResult Install(const std::string& installer, const std::string& folder = {}) {
        return prefix_->Run(InstallerCall(session_.wine, installer, InstallerMode::Silent, folder));
    }
    // The silent uninstall of what was installed into `folder`.
    RunResult Uninstall(const std::string& folder) {
        return prefix_->Run({session_.wine, {folder + "\\Uninstall.exe", "/S"}, {}});
    }

    const WineSession& session_ = TheWineSession();
    TempDir work_;
    std::unique_ptr<WinePrefix> prefix_;
};

} // namespace quarix::testing
