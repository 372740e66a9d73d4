#include "model/InstallerFileName.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

struct NameCase {
    const char* value; // the Installer File row; nullptr: the project has no such row
    const char* name;
};

TEST(InstallerFileName, ReadsTheRowAsMakensisWould) {
    const NameCase cases[] = {
        {"(default)", "Demo App 2.5.1 Setup.exe"},
        {nullptr, "Demo App 2.5.1 Setup.exe"},
        // The name every script had before the row: such a script keeps it.
        {"${APPLICATION_NAME}${APPLICATION_VERSION}.exe", "Demo App2.5.1.exe"},
        {"${APPLICATION_PUBLISHER}-$$-${APPLICATION_VERSION}.exe", "Demo Corp-$-2.5.1.exe"},
        // A define the project does not carry, and the row's own, are left for the check.
        {"${UNKNOWN}.exe", "${UNKNOWN}.exe"},
        {"${INSTALLER_FILE}.exe", "${INSTALLER_FILE}.exe"},
        {"${application_name}.exe", "${application_name}.exe"}, // makensis tells case apart
        {"${APPLICATION_NAME", "${APPLICATION_NAME"},
        {"", ""},
    };
    for (const NameCase& c : cases) {
        SetupRows setup;
        setup.Write("Application Name", "Demo App");
        setup.Write("Application Version", "2.5.1");
        setup.Write("Application Publisher", "Demo Corp");
        if (c.value != nullptr) {
            setup.Write("Installer File", c.value);
        }
        EXPECT_EQ(InstallerFileName(setup), c.name) << (c.value ? c.value : "no row");
    }
}

// "(default)" of a row whose default follows the installer's kind names that kind's
// folder, as the script's define does.
TEST(InstallerFileName, ARowsDefaultFollowsTheInstallersKind) {
    SetupRows setup;
    setup.Write("Installation Path", "(default)");
    setup.Write("Installer File", "${INSTALL_PATH}");
    setup.Write("Installer Architecture", "64-bit");
    EXPECT_EQ(InstallerFileName(setup), "$PROGRAMFILES64\\${APPLICATION_NAME}");
    setup.Write("Install For", "Current user");
    EXPECT_EQ(InstallerFileName(setup), "$LOCALAPPDATA\\Programs\\${APPLICATION_NAME}");
}

} // namespace
} // namespace quarix
