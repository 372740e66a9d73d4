// The built quarix-cli as several writers and a killer meet it: two commands on one
// project at once, commands killed at random moments, projects cut short or mixed,
// files with NUL bytes, and a project owned by another user.
#include "model/ClearAll.h"
#include "model/ScriptLines.h"
#include "model/Startup.h"
#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "script/ScriptDamage.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Starts quarix-cli in `folder` without waiting, its output thrown away.
pid_t StartCli(const Words& words, const std::string& folder) {
    std::vector<std::string> all{QUARIX_CLI};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : all) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (::chdir(folder.c_str()) != 0 || null < 0) {
            ::_exit(126);
        }
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit code, or minus the signal that ended it.
int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

CapturedRun Cli(const Words& words, const std::string& folder) {
    return RunCaptured(ProgramCall{QUARIX_CLI, words, {}}, folder);
}

std::vector<std::string> UnfinishedWritesIn(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsUnfinishedWriteOf(name, entry.path().filename().string())) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

ScriptLines LinesOf(std::string_view text) {
    ScriptLines lines;
    for (std::string& element : ScriptLines::SplitIntoElements(text)) {
        lines.Append(std::move(element));
    }
    return lines;
}

// Rewrites a file's bytes in place, keeping its inode and so its other names.
void OverwriteInPlace(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class CliWritersTest : public ::testing::Test {
protected:
    CliWritersTest() : startup_(LoadStartupData(QUARIX_CLI)) {}

    // A project with `rows` file rows in folders of a hundred, with shortcuts and
    // removals, as Quarix writes it.
    std::string WriteProject(const std::string& name, size_t rows) const {
        Project project;
        ClearAll(project, startup_);
        project.setup.SetValueAt(static_cast<size_t>(project.setup.IndexOf("Application Name")),
                                 "Demo");
        for (size_t i = 0; i < rows; ++i) {
            const std::string folder = "dir" + std::to_string(i / 100);
            project.files.push_back(
                FileEntry{"C:\\dist\\" + folder + "\\f" + std::to_string(i) + ".dat",
                          i % 7 == 0 ? "yes" : "no", "yes", folder});
        }
        ScriptLines lines;
        CreateScript(project, startup_, lines);
        const std::string path = dir_.File(name);
        lines.WriteToFile(path);
        return path;
    }

    // The text `set LABEL=VALUE` makes of a project's text.
    std::string TextAfterSet(const std::string& text, const std::string& label,
                             const std::string& value) const {
        Project project;
        AnalyzeScript(LinesOf(text), startup_, project);
        project.setup.SetValueAt(static_cast<size_t>(project.setup.IndexOf(label)), value);
        ScriptLines lines;
        CreateScript(project, startup_, lines);
        return lines.ToFileText();
    }

    struct KillOutcome {
        int old = 0;
        int whole = 0;
        int damaged = 0;
        int unfinishedWritesSeen = 0;
    };

    // Rounds of `set` killed at a random moment within about one run's time. Each
    // result must be the old text, the new one, or refused as damaged (then the old
    // text is put back for the next round).
    KillOutcome KillSetRepeatedly(const std::string& path, int rounds) {
        const std::string name = fs::path(path).filename().string();
        std::string old = ReadBytes(path);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitFor(StartCli({"set", name, "Application Version=0.1"}, dir_.Path())), 0);
        const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        old = ReadBytes(path);

        std::mt19937 random(20261216);
        std::uniform_int_distribution<long long> moment(0, runTime.count() * 6 / 5);
        KillOutcome outcome;
        for (int round = 0; round < rounds; ++round) {
            const std::string version = "1." + std::to_string(round);
            const pid_t pid =
                StartCli({"set", name, "Application Version=" + version}, dir_.Path());
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            outcome.unfinishedWritesSeen += !UnfinishedWritesIn(dir_.Path(), name).empty();

            const std::string now = ReadBytes(path);
            if (now == old) {
                ++outcome.old;
            } else if (now == TextAfterSet(old, "Application Version", version)) {
                ++outcome.whole;
                old = now;
            } else {
                const std::optional<ScriptDamage> damage = FindScriptDamage(LinesOf(now));
                EXPECT_TRUE(damage.has_value()) << "round " << round << ": neither old, new nor "
                                                << "known as damaged (" << now.size() << " bytes)";
                if (outcome.damaged++ == 0) {
                    // The program refuses it too, and writes nothing back.
                    const CapturedRun show = Cli({"show", name}, dir_.Path());
                    EXPECT_EQ(show.outcome.exitCode, 1);
                    EXPECT_NE(show.err.find(" is damaged at line "), std::string::npos) << show.err;
                    EXPECT_EQ(
                        Cli({"set", name, "Application Version=9"}, dir_.Path()).outcome.exitCode,
                        1);
                    EXPECT_EQ(ReadBytes(path), now);
                }
                OverwriteInPlace(path, old);
            }
        }
        // The next write removes what killed writes left.
        EXPECT_EQ(Cli({"set", name, "Application Version=2.0"}, dir_.Path()).outcome.exitCode, 0);
        EXPECT_EQ(UnfinishedWritesIn(dir_.Path(), name), std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(path), TextAfterSet(old, "Application Version", "2.0"));
        return outcome;
    }

    TempDir dir_;
    StartupData startup_;
};

// Two writers at once, as two jobs of one pipeline: the second waits for the first,
// and no row is lost.
TEST_F(CliWritersTest, TwoConcurrentAddsLoseNoRow) {
    WriteProject("p.nsi", 0);
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        // Built step by step: GCC 12's optimiser misreads "a" + number as an overlapping copy.
        std::string a = std::to_string(round);
        std::string b = a;
        a.insert(0, 1, 'a').append(".txt");
        b.insert(0, 1, 'b').append(".txt");
        dir_.Write(a, "a");
        dir_.Write(b, "b");
        const pid_t first = StartCli({"add", "p.nsi", a}, dir_.Path());
        const pid_t second = StartCli({"add", "p.nsi", b}, dir_.Path());
        ASSERT_EQ(WaitFor(first), 0) << "round " << round;
        ASSERT_EQ(WaitFor(second), 0) << "round " << round;
    }
    Project project;
    AnalyzeScript(LinesOf(ReadBytes(dir_.File("p.nsi"))), startup_, project);
    EXPECT_EQ(project.files.size(), 2u * kRounds);
}

// A writer that keeps the project longer than another waits: the other fails, naming
// the project, and changes nothing.
TEST_F(CliWritersTest, ASecondWriterGivesUpNamingTheProject) {
    const std::string path = WriteProject("p.nsi", 3);
    const std::string before = ReadBytes(path);
    const FileLock held = LockFileForWriting(path);
    const CapturedRun run = Cli({"set", "p.nsi", "Application Version=2"}, dir_.Path());
    EXPECT_EQ(run.outcome.exitCode, 1);
    EXPECT_EQ(run.err, "quarix-cli: " + FileLockedText("p.nsi") + "\n");
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(CliWritersTest, KilledWritesInAWritableFolderLeaveTheOldOrTheNewProject) {
    const std::string path = WriteProject("big.nsi", 20000);
    const KillOutcome outcome = KillSetRepeatedly(path, 200);
    std::cout << "old " << outcome.old << ", new " << outcome.whole << ", damaged "
              << outcome.damaged << "; rounds that left a temporary file "
              << outcome.unfinishedWritesSeen << "\n";
    EXPECT_EQ(outcome.damaged, 0) << "the replace is atomic";
}

// A file with a second name cannot be replaced without splitting the names, so it is
// written in place, as in a folder that refuses new files: then a killed write is
// refused as damaged, never read as a project.
TEST_F(CliWritersTest, KilledWritesInPlaceLeaveTheOldOrTheNewProjectOrKnownDamage) {
    const std::string path = WriteProject("big.nsi", 20000);
    fs::create_hard_link(path, dir_.File("second name.nsi"));
    const KillOutcome outcome = KillSetRepeatedly(path, 200);
    std::cout << "old " << outcome.old << ", new " << outcome.whole << ", damaged "
              << outcome.damaged << "\n";
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(ReadBytes(dir_.File("second name.nsi")), ReadBytes(path));
}

// A damaged project is refused by every command, naming the line, and none writes it.
TEST_F(CliWritersTest, EveryCommandRefusesADamagedProject) {
    const std::string whole = ReadBytes(WriteProject("whole.nsi", 3));
    const size_t cut = whole.find("Section \"Uninstall\"");
    dir_.Write("cut.nsi", whole.substr(0, cut + 30));
    dir_.Write("readme.txt", "r");
    for (const Words& words : std::vector<Words>{
             {"show", "cut.nsi"},
             {"check", "cut.nsi"},
             {"set", "cut.nsi", "Application Version=2"},
             {"set", "cut.nsi", "Application Version=2", "--force"},
             {"add", "cut.nsi", "readme.txt"},
             {"remove", "cut.nsi", "*"},
             {"build", "cut.nsi"},
         }) {
        const CapturedRun run = Cli(words, dir_.Path());
        EXPECT_EQ(run.outcome.exitCode, 1) << words[0];
        EXPECT_EQ(run.err.rfind("quarix-cli: cut.nsi is damaged at line ", 0), 0u) << run.err;
        EXPECT_EQ(ReadBytes(dir_.File("cut.nsi")), whole.substr(0, cut + 30)) << words[0];
    }
}

// A NUL byte ends the text that is read: writing it back would drop the rest. (Within
// a Quarix script's text the project reads as cut short, and is refused as damaged.)
// Every command that writes refuses it without --force and leaves it as it is.
TEST_F(CliWritersTest, WritersRefuseAFileWithNulBytesWithoutForce) {
    const std::string whole = ReadBytes(WriteProject("p.nsi", 3));
    const std::string withNul = whole + std::string("\0; a note after a NUL\r\n", 23);
    dir_.Write("readme.txt", "text");
    dir_.Write("nul.nsi", withNul);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"set", "nul.nsi", "Application Version=2"},
          {"add", "nul.nsi", "readme.txt"},
          {"remove", "nul.nsi", "*"},
          {"build", "nul.nsi"}}) {
        SCOPED_TRACE(words[0]);
        const CapturedRun refused = Cli(words, dir_.Path());
        EXPECT_EQ(refused.outcome.exitCode, 1);
        EXPECT_EQ(refused.err, "quarix-cli: nul.nsi holds NUL bytes; writing it would drop the "
                               "text after the first one. Add --force to do that anyway\n");
        EXPECT_EQ(ReadBytes(dir_.File("nul.nsi")), withNul);
    }
    EXPECT_EQ(
        Cli({"set", "nul.nsi", "Application Version=2", "--force"}, dir_.Path()).outcome.exitCode,
        0);
    EXPECT_EQ(ReadBytes(dir_.File("nul.nsi")), TextAfterSet(whole, "Application Version", "2"));
}

// Run as root on a user's project, each command that writes it keeps its owner, group,
// mode and hard links.
TEST_F(CliWritersTest, WritersKeepOwnerGroupModeAndLinks) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root writes another user's project";
    }
    dir_.Write("readme.txt", "text");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"set", "p.nsi", "Application Version=2"},
          {"add", "p.nsi", "readme.txt"},
          {"remove", "p.nsi", "*.dat"}}) {
        SCOPED_TRACE(words[0]);
        const std::string path = WriteProject("p.nsi", 3);
        const std::string before = ReadBytes(path);
        ASSERT_EQ(::chown(path.c_str(), 1000, 1001), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        ASSERT_EQ(Cli(words, dir_.Path()).outcome.exitCode, 0);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 1000u);
        EXPECT_EQ(status.st_gid, 1001u);
        EXPECT_EQ(status.st_mode & 07777, 0664u);
        EXPECT_NE(ReadBytes(path), before);

        // A second name of the file sees the new text: the file was written in place.
        fs::remove(dir_.File("linked.nsi"));
        WriteProject("p.nsi", 3);
        fs::create_hard_link(path, dir_.File("linked.nsi"));
        ASSERT_EQ(Cli(words, dir_.Path()).outcome.exitCode, 0);
        EXPECT_EQ(fs::hard_link_count(path), 2u);
        EXPECT_EQ(ReadBytes(dir_.File("linked.nsi")), ReadBytes(path));
        EXPECT_NE(ReadBytes(path), before);
    }
}

} // namespace
} // namespace quarix::testing
