// A custom code file under wine: its macros run where their names say. The install
// macro writes a registry value and a file, the uninstall macro removes both again.
#include "model/FileEntry.h"
#include "model/Project.h"
#include "platform/WineRunner.h"
#include "tests/e2e/InstallerBuild.h"
#include "tests/e2e/RegistryFile.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// Must name the same key as the macros below. The backslashes are doubled only here, because the
// macros stand in a raw string.
constexpr const char* kCustomKey = "Software\\Example Soft\\Custom";

// customInit proves .onInit ran by a variable the install macro writes out.
constexpr const char* kCustomCode = R"nsh(Var customInitRan

!macro customInit
  StrCpy $customInitRan "yes"
!macroend

!macro customInstall
  WriteRegStr HKCU "Software\Example Soft\Custom" "Hooked" "init $customInitRan"
  FileOpen $0 "$INSTDIR\hooked.txt" w
  FileWrite $0 "written by customInstall"
  FileClose $0
!macroend

!macro customUnInstall
  DeleteRegKey HKCU "Software\Example Soft\Custom"
  Delete "$INSTDIR\hooked.txt"
!macroend
)nsh";

// Installs, checks the traces of the install macros, then uninstalls and checks that they are
// gone. The order matters: the absence checks at the end prove something only because the same
// file and key were seen before.
TEST(WineCustomCode, InstallMacrosWriteAndUninstallMacrosRemove) {
    const WineSession& session = TheWineSession();
    if (const std::string skip = session.SkipReason(); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    // An unusable setup skips the test above, but a wine session that failed to boot fails it.
    ASSERT_EQ(session.bootError, "");
    TempDir work;
    // Declared after work, so it is destroyed before the temporary folder that contains it.
    WinePrefix prefix(session.wine, session.templatePath, work.File("prefix"));

    Project project;
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Version", "1.0");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    project.setup.Write("Installation License", "(none)");
    // Relative to the script's folder, as the "..." button keeps a file below it.
    project.setup.Write("Custom Code", "hooks/custom.nsh");
    // The hooks folder lies below "build", the folder the script is written to, so
    // "hooks/custom.nsh" resolves from there.
    fs::create_directories(work.File("build/hooks"));
    work.Write("build/hooks/custom.nsh", kCustomCode);
    fs::create_directories(work.File("release"));
    project.files.push_back(NewFileEntry(work.Write("release/app.txt", "the app")));
    const std::string installer = BuildInstaller(project, work.File("build"), "demo.nsi", session);
    // A failed compile returns empty text; stopping here keeps wine from being started without an
    // installer.
    ASSERT_FALSE(installer.empty());

    ASSERT_EQ(prefix.Run(InstallerCall(session.wine, installer, InstallerMode::Silent, "C:\\Demo"))
                  .exitCode,
              0);
    // The file is looked for under C:\Demo, so this also shows that $INSTDIR already held the
    // requested folder when the macro ran.
    EXPECT_EQ(ReadBytes(prefix.UnixPath("C:\\Demo\\hooked.txt")), "written by customInstall");
    const std::optional<RegistryValue> value = prefix.CurrentUser().Value(kCustomKey, "Hooked");
    ASSERT_TRUE(value);
    // The "yes" comes from customInit. Had it not run before customInstall, the variable would be
    // empty and the text just "init ".
    EXPECT_EQ(value->text, "init yes");

    // Waiting for the uninstaller is left to Run; the checks below would fail if its work were
    // still going on.
    ASSERT_EQ(prefix.Run({session.wine, {"C:\\Demo\\Uninstall.exe", "/S"}, {}}).exitCode, 0);
    EXPECT_FALSE(fs::exists(prefix.UnixPath("C:\\Demo\\hooked.txt")));
    // Asks for the key and not the value, since deleting only "Hooked" would leave an empty key
    // behind.
    EXPECT_FALSE(prefix.CurrentUser().HasKey(kCustomKey));
    // The folder can be gone only if hooked.txt, app.txt and the uninstaller itself were all
    // removed.
    EXPECT_FALSE(fs::exists(prefix.UnixPath("C:\\Demo")));
}

} // namespace
} // namespace quarix::testing
