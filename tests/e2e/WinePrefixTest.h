#pragma once

#include "model/Project.h"
#include "platform/WineRunner.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quarix::testing {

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

    // "Demo" 1.0 of "Example Soft" with every other row at its default and no files.
    static Project DemoProject() {
        Project project;
        project.setup.Write("Application Name", "Demo");
        project.setup.Write("Application Version", "1.0");
        project.setup.Write("Application Publisher", "Example Soft");
        project.setup.Write("Application Website", "https://example.org/");
        project.setup.Write("Installation Graphics", "(default)");
        project.setup.Write("Installation Path", "(default)");
        project.setup.Write("Installation License", "(none)");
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
