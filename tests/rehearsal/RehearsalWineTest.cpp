// Whole rehearsals under wine: small installers that each commit one fault, Quarix's own
// installers, and the home folder that no rehearsal may touch. Every rehearsal of this
// program copies one template prefix, booted by the first, in a cache folder of the test.
#include "platform/LimitedRun.h"
#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "rehearsal/Rehearsal.h"
#include "tests/rehearsal/RehearsalMachine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace quarix::testing {

// Compiles small NSIS installers, rehearses each under wine, and checks the steps, faults and
// remainder in the report. A test passes script lines to Compile, wraps the installer's path with
// Options and hands it to the fixture's Rehearse, which fills in the shared folders and the time
// limit; HasFault and Describe then read the report. All tests share one machine, with its home,
// cache and work folders. Suite setup must point the environment at these folders before the first
// rehearsal. Some tests expect the work folder to be empty afterwards, so what one test leaves
// there matters to the others.
RehearsalMachine& TheRehearsalMachine() {
    // Built on the first call, so wine and makensis are looked up once, and the same folders serve
    // every later caller.
    static RehearsalMachine machine;
    return machine;
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RehearsalWineTest : public ::testing::Test {
public:
    // Runs once for each suite, so again for RehearsalFaultTest, which inherits it. Repeating it
    // is harmless, as the same values and the same file contents are set.
    static void SetUpTestSuite() {
        RehearsalMachine& machine = TheRehearsalMachine();
        ::setenv("HOME", machine.home.Path().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", machine.cacheHome.Path().c_str(), 1);
        // These files stand for the user's real data; a later test compares them, byte for byte,
        // after an uninstaller has emptied Documents.
        machine.home.Write("precious.txt", "the user's own file\n");
        fs::create_directories(machine.home.File("Documents"));
        machine.home.Write("Documents/report.txt", "a document in the home folder\n");
    }

protected:
    void SetUp() override {
        // A missing tool skips the test instead of failing it; the test body does not run after a
        // skip in SetUp.
        if (TheRehearsalMachine().wine.empty()) {
            GTEST_SKIP() << "wine not found";
        }
        if (TheRehearsalMachine().nsisDir.empty()) {
            GTEST_SKIP() << "makensis not found";
        }
    }

    // Compiles a small 64-bit installer of the product "Fault" from its install and
    // uninstall lines; the installer's path, or empty text with the test failed.
    std::string Compile(const std::string& name, const std::string& install,
                        const std::string& uninstall, const std::string& payload = "payload 1") {
        // Each name has its own folder, since every script writes "installer.exe". Two versions
        // compiled in one test need different names, or the second would replace the first.
        const std::string folder = scripts_.File(name);
        fs::create_directories(folder);
        // The install lines run last in their section, after the entry is written, so a changed
        // SetOutPath there cannot move the common files. The uninstall lines run first in theirs.
        // RMDir without /r removes only an empty folder, so any file those lines forget, or the
        // user added, keeps the install folder in place.
        std::string script = R"(Target amd64-unicode
Name "Fault"
OutFile "installer.exe"
InstallDir "$PROGRAMFILES64\Fault"
RequestExecutionLevel admin
!define UNINST "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fault"
Section
  SetOutPath "$INSTDIR"
  File "payload.txt"
  File "settings.ini"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINST}" "DisplayName" "Fault"
  WriteRegStr HKLM "${UNINST}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINST}" "InstallLocation" "$INSTDIR"
)" + install + R"(
SectionEnd
Section "Uninstall"
)" + uninstall + R"(
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST}"
SectionEnd
)";
        scripts_.Write(name + "/fault.nsi", script);
        scripts_.Write(name + "/payload.txt", payload);
        // The payload text goes into the settings too, so installers compiled with different
        // payloads differ in both files.
        scripts_.Write(name + "/settings.ini", "[settings]\r\nversion=" + payload + "\r\n");
        // The script names its files without a folder; makensis resolves them from the script's
        // own folder, which is where installer.exe appears.
        const LimitedRun compile = RunWithLimits(
            {MakensisProgram(TheRehearsalMachine().nsisDir), {folder + "/fault.nsi"}, {}},
            {120s, {}, {}});
        EXPECT_TRUE(compile.outcome.Succeeded()) << compile.output;
        // EXPECT does not stop the test, so callers must check for empty text before they
        // rehearse.
        return compile.outcome.Succeeded() ? folder + "/installer.exe" : std::string();
    }

    // Overwrites the folders and the time limit in its own copy of the options. A test that needs
    // another limit has to call quarix::Rehearse itself.
    RehearsalReport Rehearse(RehearsalOptions options, const RehearsalCallbacks& callbacks = {}) {
        options.cacheFolder = TheRehearsalMachine().CacheFolder();
        options.workFolder = TheRehearsalMachine().work.Path();
        options.stepTimeLimit = 120s;
        // Counts across all tests of both suites, not per fixture, but misses direct calls to
        // quarix::Rehearse.
        static int rehearsals = 0;
        // The qualified name is needed: a plain Rehearse would find this member and not the
        // function under test.
        RehearsalReport report = quarix::Rehearse(options, callbacks);
        // Only the first rehearsal of the program boots the template; the others copy it.
        if (rehearsals++ > 0) {
            // The first counted call sees 0 and is not checked, since it may have to boot the
            // template; from the second on, a boot means that the cached template was not reused.
            EXPECT_FALSE(report.templateBooted);
        }
        return report;
    }

    // New for each test, as every test has its own fixture object, so names given to Compile can
    // repeat between tests.
    TempDir scripts_;
};

// Kept files are named relative to the install folder: "settings.ini" stands for the one in
// "Fault".
RehearsalOptions Options(const std::string& installer, const std::vector<std::string>& older = {},
                         const std::vector<std::string>& kept = {}) {
    RehearsalOptions options;
    options.installer = installer;
    options.olderInstallers = older;
    options.keptFiles = kept;
    return options;
}

// The uninstall lines of an installer that cleans up after itself.
const std::string kCleanUninstall = R"(  Delete "$INSTDIR\payload.txt"
  Delete "$INSTDIR\settings.ini")";

// Gives failure messages the whole story, with the output of each step. The end appears as the
// number of its RehearsalEnd value.
std::string Describe(const RehearsalReport& report) {
    std::string text = "end " + std::to_string(static_cast<int>(report.end)) + " " + report.endText;
    for (const Fault& fault : report.faults) {
        text += std::string("\n  ") + FaultKindName(fault.kind) + " " + fault.where + ": " +
                fault.reason + " (" + fault.step + ")";
    }
    for (const StepReport& step : report.steps) {
        text += "\n  step " + step.title + " exit " + std::to_string(step.exitCode) + "\n" +
                step.output;
    }
    return text;
}

// Compares only the end of the place, with letter case. A leading backslash in whereEnd makes the
// match start at a whole name, so "\payload.txt" does not match "old-payload.txt".
bool HasFault(const RehearsalReport& report, FaultKind kind, const std::string& whereEnd) {
    return std::any_of(report.faults.begin(), report.faults.end(), [&](const Fault& fault) {
        return fault.kind == kind && fault.where.ends_with(whereEnd);
    });
}

TEST_F(RehearsalWineTest, AnInstallerThatCleansUpRehearsesClean) {
    const std::string installer = Compile("clean", "", kCleanUninstall);
    ASSERT_FALSE(installer.empty());
    const RehearsalReport report = Rehearse(Options(installer));
    EXPECT_TRUE(report.Clean()) << Describe(report);
    // Stops the test here if the count is wrong, because the lines below index into the steps.
    ASSERT_EQ(report.steps.size(), 3u) << Describe(report);
    EXPECT_EQ(report.steps[0].kind, StepKind::Install);
    EXPECT_EQ(report.steps[1].kind, StepKind::PlantUserData);
    EXPECT_EQ(report.steps[2].kind, StepKind::Uninstall);
    EXPECT_EQ(report.installFolder, "C:\\Program Files\\Fault");
    ASSERT_EQ(report.steps[0].uninstallEntries.size(), 1u);
    EXPECT_EQ(report.steps[0].uninstallEntries[0].name, "Fault");
    EXPECT_TRUE(report.steps[2].uninstallEntries.empty());
    // What remains is the user's own, and nothing of it was lost.
    ASSERT_FALSE(report.remainder.empty());
    // The loop alone would pass on an empty list; the check before it proves that the planted data
    // survived.
    for (const ClassifiedItem& item : report.remainder) {
        EXPECT_EQ(item.kind, RemainderKind::UserData) << item.where;
    }
    // The install's payload is classified as installed.
    EXPECT_TRUE(std::any_of(report.installed.begin(), report.installed.end(),
                            [](const ClassifiedItem& item) {
                                return item.where == "C:\\Program Files\\Fault\\payload.txt" &&
                                       item.kind == RemainderKind::Installed;
                            }));
}

// One fault each; the rehearsal must name it, with its place.
struct FaultCase {
    // Serves both as the folder name for Compile and as the test name, so it must be unique and
    // use only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string install;
    std::string uninstall;
    FaultKind fault;
    std::string whereEnd; // how the fault's path or key ends
};

class RehearsalFaultTest : public RehearsalWineTest,
                           public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RehearsalFaultTest, TheRehearsalNamesTheFault) {
    const FaultCase& fault = GetParam();
    const std::string installer = Compile(fault.name, fault.install, fault.uninstall);
    ASSERT_FALSE(installer.empty());
    const RehearsalReport report = Rehearse(Options(installer));
    EXPECT_FALSE(report.Clean());
    // Holds for the aborting installer too: a failed step is reported as a fault, and the
    // rehearsal still counts as completed.
    EXPECT_EQ(report.end, RehearsalEnd::Completed) << Describe(report);
    EXPECT_TRUE(HasFault(report, fault.fault, fault.whereEnd)) << Describe(report);
}

// The cases for a second entry and for changes outside the product's places remove what they
// added, so their fault must be seen from the state after the install, not from the remainder. In
// "orphan" the uninstaller forgets payload.txt; in "deletes_user_file" RMDir /r takes the planted
// notes along with the folder.
INSTANTIATE_TEST_SUITE_P(
    Installers, RehearsalFaultTest,
    ::testing::Values(FaultCase{"orphan", "", R"(  Delete "$INSTDIR\settings.ini")",
                                FaultKind::LeftBehind, "\\Fault\\payload.txt"},
                      FaultCase{"deletes_user_file", "", R"(  RMDir /r "$INSTDIR")",
                                FaultKind::UserFileDeleted, "\\Fault\\My own notes.txt"},
                      FaultCase{"second_entry",
                                R"(  WriteRegStr HKLM "${UNINST} Tools" "DisplayName" "Fault Tools"
  WriteRegStr HKLM "${UNINST} Tools" "UninstallString" '"$INSTDIR\Uninstall.exe"')",
                                kCleanUninstall + "\n  DeleteRegKey HKLM \"${UNINST} Tools\"",
                                FaultKind::SeveralUninstallEntries, "Uninstall\\Fault Tools"},
                      FaultCase{
                          "outside_registry",
                          R"(  WriteRegStr HKLM "Software\Classes\.fault" "" "Fault.Document")",
                          kCleanUninstall + "\n  DeleteRegKey HKLM \"Software\\Classes\\.fault\"",
                          FaultKind::ChangeOutsidePlaces, "Software\\Classes\\.fault"},
                      FaultCase{"outside_files",
                                R"(  SetOutPath "$WINDIR"
  File "payload.txt")",
                                kCleanUninstall + "\n  Delete \"$WINDIR\\payload.txt\"",
                                FaultKind::ChangeOutsidePlaces, "C:\\windows\\payload.txt"},
                      FaultCase{"failing_installer", "  Abort", kCleanUninstall,
                                FaultKind::StepFailed, "\\installer.exe"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(RehearsalWineTest, AnUpgradeThatOverwritesAnEditedKeptFileIsAFault) {
    const std::string older = Compile("kept_old", "", R"(  Delete "$INSTDIR\payload.txt")");
    // Both versions install settings.ini and neither uninstaller deletes it. The second payload
    // changes its text, so the upgrade writes different settings over the file edited in between.
    const std::string newer =
        Compile("kept_new", "", R"(  Delete "$INSTDIR\payload.txt")", "payload 2");
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    const RehearsalReport report = Rehearse(Options(newer, {older}, {"settings.ini"}));
    EXPECT_TRUE(HasFault(report, FaultKind::KeptFileOverwritten, "\\Fault\\settings.ini"))
        << Describe(report);
    ASSERT_GE(report.steps.size(), 3u);
    EXPECT_EQ(report.steps[0].kind, StepKind::InstallOlder);
    EXPECT_EQ(report.steps[1].kind, StepKind::PlantUserData);
    EXPECT_EQ(report.steps[2].kind, StepKind::Upgrade);
    // The kept file stays at uninstall, by design: it is no left-over.
    EXPECT_FALSE(HasFault(report, FaultKind::LeftBehind, "\\Fault\\settings.ini"))
        << Describe(report);
    EXPECT_TRUE(std::any_of(report.remainder.begin(), report.remainder.end(),
                            [](const ClassifiedItem& item) {
                                return item.where.ends_with("\\Fault\\settings.ini") &&
                                       item.kind == RemainderKind::KeptByDesign;
                            }))
        << Describe(report);
}

TEST_F(RehearsalWineTest, AFileOnlyTheOlderVersionInstalledIsNamedAfterTheUpgrade) {
    // The /oname switch installs the payload under a second name that the newer version does not
    // know. The older uninstaller would delete that file, but the newer installer writes its own
    // Uninstall.exe over it.
    const std::string older =
        Compile("older_file_old", R"(  File "/oname=old-only.dll" "payload.txt")",
                kCleanUninstall + "\n  Delete \"$INSTDIR\\old-only.dll\"");
    const std::string newer = Compile("older_file_new", "", kCleanUninstall, "payload 2");
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    const RehearsalReport report = Rehearse(Options(newer, {older}));
    EXPECT_TRUE(HasFault(report, FaultKind::OlderVersionFileLeft, "\\Fault\\old-only.dll"))
        << Describe(report);
}

TEST_F(RehearsalWineTest, AnInstallerThatRunsTooLongIsEndedAndNamed) {
    // Sleep counts in milliseconds: 600000 is ten minutes, far beyond the limit of five seconds
    // set below.
    const std::string installer = Compile("sleeper", "  Sleep 600000", kCleanUninstall);
    ASSERT_FALSE(installer.empty());
    RehearsalOptions options = Options(installer);
    // The fixture's Rehearse would put its 120 seconds over the short limit, so the folders are
    // filled in here and the function is called directly.
    options.cacheFolder = TheRehearsalMachine().CacheFolder();
    options.workFolder = TheRehearsalMachine().work.Path();
    options.stepTimeLimit = 5s;
    const RehearsalReport report = quarix::Rehearse(options);
    EXPECT_TRUE(HasFault(report, FaultKind::StepTimedOut, "\\installer.exe")) << Describe(report);
    // Ending the installer by force must still remove the throwaway prefix from the work folder.
    EXPECT_TRUE(fs::is_empty(TheRehearsalMachine().work.Path()));
}

TEST_F(RehearsalWineTest, ACancelledRehearsalEndsItsInstallerAndRemovesItsPrefix) {
    const std::string installer = Compile("cancelled", "  Sleep 600000", kCleanUninstall);
    ASSERT_FALSE(installer.empty());
    bool installing = false;
    RehearsalCallbacks callbacks;
    callbacks.progress = [&installing](std::string_view line) {
        // Once set, the flag stays set, whatever lines follow. The cancel request therefore begins
        // with the install step, not while the prefix is still being prepared, and the sleeping
        // installer cannot have finished by then.
        installing = installing || line.starts_with("Install ");
    };
    callbacks.cancelled = [&installing] { return installing; };
    const RehearsalReport report = Rehearse(Options(installer), callbacks);
    EXPECT_EQ(report.end, RehearsalEnd::Cancelled) << Describe(report);
    EXPECT_TRUE(fs::is_empty(TheRehearsalMachine().work.Path()));
}

// The listing of a folder, names and sizes, below it.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // A line looks like "precious.txt 20" or "Documents folder". A change that keeps a file's
        // size does not show, so the test below also reads the contents.
        names.insert(entry.path().lexically_relative(folder).string() + " " +
                     (entry.is_regular_file() ? std::to_string(entry.file_size()) : "folder"));
    }
    return names;
}

TEST_F(RehearsalWineTest, AnUninstallerThatEmptiesDocumentsLeavesTheHomeFolderAlone) {
    // Wine by default links a prefix's Documents folder to the one in HOME. With such a link in
    // place, this Delete would reach report.txt.
    const std::string installer =
        Compile("documents", "", kCleanUninstall + "\n  Delete \"$DOCUMENTS\\*\"");
    ASSERT_FALSE(installer.empty());
    const std::string home = TheRehearsalMachine().home.Path();
    // Taken right before the rehearsal, so files that earlier tests may have caused in the shared
    // home folder do not count as changes.
    const std::set<std::string> before = Listing(home);
    const RehearsalReport report = Rehearse(Options(installer));
    // Inside the throwaway Windows the user's letter is gone, and the report says so...
    EXPECT_TRUE(HasFault(report, FaultKind::UserFileDeleted, "\\Documents\\My letter.txt"))
        << Describe(report);
    // ...while the home folder of the machine is as it was.
    EXPECT_EQ(Listing(home), before);
    EXPECT_EQ(ReadBytes(home + "/precious.txt"), "the user's own file\n");
    EXPECT_EQ(ReadBytes(home + "/Documents/report.txt"), "a document in the home folder\n");
}

TEST_F(RehearsalWineTest, TheThrowawayPrefixIsRemovedOrKeptAndTheTemplateReused) {
    const std::string installer = Compile("kept_prefix", "", kCleanUninstall);
    ASSERT_FALSE(installer.empty());
    // The kept prefix stays in the shared work folder after this test, while earlier tests expect
    // that folder to be empty, so this one has to run after them.
    const std::string keep = TheRehearsalMachine().work.File("kept prefix");
    RehearsalOptions options = Options(installer);
    options.keepPrefix = keep;
    const RehearsalReport report = Rehearse(options);
    EXPECT_TRUE(report.Clean()) << Describe(report);
    EXPECT_EQ(report.keptPrefix, keep);
    // Wine stores the machine's registry in system.reg, so its presence shows that a real prefix
    // was kept and not just a folder.
    EXPECT_TRUE(fs::is_regular_file(keep + "/system.reg"));
    // The kept prefix's user folders are its own, never links to the home folder.
    EXPECT_TRUE(fs::is_directory(keep + "/drive_c/users/Public/Documents"));
    for (const auto& profile : fs::directory_iterator(keep + "/drive_c/users")) {
        // Looks at the direct entries of each profile, the level at which wine places its links to
        // the home folder.
        for (const auto& entry : fs::directory_iterator(profile.path())) {
            EXPECT_FALSE(entry.is_symlink()) << entry.path();
        }
    }
    // Nothing else is left in the work folder: each rehearsal removes its own copy.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(TheRehearsalMachine().work.Path())) {
        if (entry.path() != keep) {
            left.push_back(entry.path().string());
        }
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
} // namespace quarix::testing
