// quarix-cli rehearse as a release job runs it: on Quarix projects, on a bare installer,
// and where wine is missing.
#include "platform/LimitedRun.h"
#include "tests/rehearsal/RehearsalMachine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct CliRun {
    int exitCode = -1;
    std::string output;
};

class RehearseCommandTest : public ::testing::Test {
protected:
    // Runs quarix-cli in the project folder with the test's home and cache folder.
    CliRun Cli(std::vector<std::string> arguments, const std::string& path = {}) {
        const char* systemPath = std::getenv("PATH");
        ProgramCall call{
            QUARIX_CLI,
            std::move(arguments),
            {{"HOME", TheRehearsalMachine().home.Path()},
             {"XDG_CACHE_HOME", TheRehearsalMachine().cacheHome.Path()},
             {"TMPDIR", TheRehearsalMachine().work.Path()},
             {"PATH", path.empty() ? (systemPath != nullptr ? systemPath : "") : path}}};
        const LimitedRun run = RunWithLimits(call, {600s, {}, {}});
        return {run.outcome.end == ProcessOutcome::End::Exited ? run.outcome.exitCode : -1,
                run.output};
    }

    // A 64-bit Quarix project with a program, a text and a settings file kept at uninstall.
    std::string MakeProject(const std::string& version, bool withExtraFile) {
        const std::string dist = folder_.File("dist");
        fs::create_directories(dist + "/lib");
        folder_.Write("dist/demo.exe", "MZ not really a program " + version);
        folder_.Write("dist/readme.txt", "read me " + version);
        folder_.Write("dist/demo.ini", "[demo]\r\n");
        folder_.Write("dist/lib/core.dll", "core " + version);
        if (withExtraFile) {
            folder_.Write("dist/lib/old.dll", "only in the first version");
        } else {
            fs::remove(dist + "/lib/old.dll");
        }
        const std::string script = folder_.File("demo.nsi");
        fs::remove(script);
        EXPECT_EQ(Cli({"new", script}).exitCode, 0);
        const CliRun set =
            Cli({"set", script, "Application Name=Demo", "Application Version=" + version,
                 "Application Publisher=Demo Maker", "Installer Architecture=64-bit",
                 "Installer File=demo-setup.exe"});
        EXPECT_EQ(set.exitCode, 0) << set.output;
        const CliRun add = Cli({"add", script, dist});
        EXPECT_EQ(add.exitCode, 0) << add.output;
        return script;
    }

    void SetUp() override {
        if (TheRehearsalMachine().wine.empty() || TheRehearsalMachine().nsisDir.empty()) {
            GTEST_SKIP() << "wine or makensis not found";
        }
    }

    TempDir folder_;
};

TEST_F(RehearseCommandTest, AQuarixProjectIsBuiltAndRehearsesCleanAlsoAsAnUpgrade) {
    const std::string script = MakeProject("1.0", true);
    const CliRun first = Cli({"rehearse", script, "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Building "), std::string::npos); // the installer was missing
    EXPECT_NE(first.output.find("\"clean\":true"), std::string::npos) << first.output;
    // The settings file is kept by design, not left behind.
    EXPECT_NE(first.output.find(
                  R"("where":"C:\\Program Files\\Demo\\demo.ini","item":"file","class":"kept")"),
              std::string::npos)
        << first.output;
    const std::string older = folder_.File("demo-1.0-setup.exe");
    fs::rename(folder_.File("demo-setup.exe"), older);

    // The second version drops a file; its installer replaces the first version whole.
    MakeProject("2.0", false);
    const CliRun upgrade =
        Cli({"rehearse", script, "--from", older, "--install-dir", "C:\\Demo Folder"});
    EXPECT_EQ(upgrade.exitCode, 0) << upgrade.output;
    EXPECT_NE(upgrade.output.find("Upgrade with demo-setup.exe"), std::string::npos)
        << upgrade.output;
    EXPECT_NE(upgrade.output.find("Install folder: C:\\Demo Folder"), std::string::npos)
        << upgrade.output;
    EXPECT_NE(upgrade.output.find("No faults"), std::string::npos) << upgrade.output;

    // Without its project nothing is kept by design: the settings file is left behind.
    const CliRun bare = Cli({"rehearse", older});
    EXPECT_EQ(bare.exitCode, 1) << bare.output;
    EXPECT_NE(bare.output.find("left-behind: C:\\Program Files\\Demo\\demo.ini"), std::string::npos)
        << bare.output;
}

// A per-user installer is often the first to write below HKCU's Add/Remove list: the key
// it makes to hold its entry is neither a change outside its places nor left behind.
TEST_F(RehearseCommandTest, APerUserProjectRehearsesClean) {
    const std::string script = MakeProject("1.0", false);
    ASSERT_EQ(Cli({"set", script, "Install For=Current user"}).exitCode, 0);
    const CliRun run = Cli({"rehearse", script});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("AppData\\Local\\Programs\\Demo"), std::string::npos) << run.output;
}

TEST_F(RehearseCommandTest, WithoutWineTheCommandSaysWhatToInstall) {
    const std::string installer = folder_.Write("setup.exe", "MZ");
    const std::string onlyTools = folder_.File("bin");
    fs::create_directories(onlyTools);
    const CliRun run = Cli({"rehearse", installer}, onlyTools);
    EXPECT_EQ(run.exitCode, 127) << run.output;
    EXPECT_NE(run.output.find("wine was not found"), std::string::npos) << run.output;
}

// A script Quarix did not write is rewritten by the build only with --force, as build
// itself does. Without wine on PATH the rehearsal stops right after the build.
TEST_F(RehearseCommandTest, AForeignScriptIsBuiltOnlyWithForce) {
    folder_.Write("app.exe", "MZ");
    const std::string script =
        folder_.Write("foreign.nsi", "; written by hand\r\nName \"Hand Made\"\r\n"
                                     "OutFile \"hand.exe\"\r\nVIProductVersion 1.0.0.0\r\n"
                                     "Section\r\n  File \"app.exe\"\r\nSectionEnd\r\n");
    const std::string onlyMakensis = folder_.File("bin");
    fs::create_directories(onlyMakensis);
    fs::create_symlink(TheRehearsalMachine().nsisDir + "/makensis", onlyMakensis + "/makensis");

    const CliRun refused = Cli({"rehearse", script}, onlyMakensis);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("Add --force"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(folder_.File("hand.exe")));

    const CliRun forced = Cli({"rehearse", script, "--force"}, onlyMakensis);
    EXPECT_EQ(forced.exitCode, 127) << forced.output;
    EXPECT_NE(forced.output.find("Installer created"), std::string::npos) << forced.output;
    EXPECT_TRUE(fs::is_regular_file(folder_.File("hand.exe")));
}

TEST_F(RehearseCommandTest, AWrongCommandLineIsAUsageError) {
    const std::string installer = folder_.Write("setup.exe", "MZ");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"rehearse"},
          std::vector<std::string>{"rehearse", installer, "--install-dir", "Some Folder"},
          std::vector<std::string>{"rehearse", installer, "--keep-prefix", folder_.Path()}}) {
        EXPECT_EQ(Cli(words).exitCode, 2) << words.size();
    }
}

} // namespace
} // namespace quarix::testing
