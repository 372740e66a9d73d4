// The built quarix-cli, run as a user runs it: in a folder of its own, with arguments
// and a PATH, judged by its exit code, its output and the files it leaves.
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include <signal.h>

#include <sys/stat.h>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// A shell command that writes the least a Windows program begins with to `name`: "MZ",
// the PE header's offset (64) at 0x3C, and the PE header there.
std::string WriteWindowsProgram(const std::string& name) {
    // "MZ" and the 58 zeros of %058d fill bytes 0 to 59, so the little-endian offset lands at 60,
    // which is 0x3C. Octal 100 is 64, the place where "PE" and two zero bytes follow, 68 bytes in
    // all. The backslashes are doubled so that the shell's printf, not the C++ compiler, reads the
    // escapes.
    return "printf 'MZ%058d\\100\\000\\000\\000PE\\000\\000' 0 > '" + name + "'\n";
}

struct CliRun {
    // A process exits with 0 to 255, so -1 marks a run that was never filled in.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// True while the process whose number the file holds exists and has not ended (a
// zombie runs no more).
bool ProcessRuns(const std::string& pidFile) {
    // `echo` ends the number with a line break, which must not get into the path. While the file
    // is still empty the path becomes /proc//stat, the system-wide statistics; they hold no ")",
    // so the answer is false and a waiting caller looks again.
    const std::string pid = ReadBytes(pidFile);
    const std::string stat = ReadBytes("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
    // The stat text reads like "123 (sleep) S 1 ...". The name may itself hold blanks and
    // parentheses, so the last ")" is the one that ends it, and the state letter stands two places
    // after it.
    const size_t afterName = stat.rfind(')');
    return afterName != std::string::npos && stat.size() > afterName + 2 &&
           stat[afterName + 2] != 'Z';
}

// Waits up to 20 seconds for `done`, looking every 20 ms.
template <typename Condition> bool WaitFor(Condition done) {
    // 1000 rounds of 20 ms make the 20 seconds, not counting the time `done` itself takes.
    for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asked once more, so that a condition met during the last sleep still counts. After a success
    // this is a second call, so `done` must have no side effects and must stay true once it is.
    return done();
}

// Gives " [set] [own.nsi]" for a trace. The brackets keep an empty word, or one with blanks in it,
// recognisable.
std::string FormatWords(const Words& words) {
    std::string text;
    for (const std::string& word : words) {
        text += " [" + word + "]";
    }
    return text;
}

class CliProgramTest : public ::testing::Test {
protected:
    CliProgramTest() {
        // The endings matter for the defaults expected below: app.exe and readme.txt are listed
        // with shortcut and uninstall "yes", settings.ini with "no" for both.
        dir_.Write("app.exe", "MZ program");
        dir_.Write("readme.txt", "read me");
        dir_.Write("settings.ini", "[a]");
        fs::create_directory(dir_.File("folder"));
        // Stays empty, so that as PATH it offers no makensis.
        fs::create_directory(dir_.File("nobin"));
        // This script lacks Quarix's first line, and each of its lines can be carried over, so the
        // refusals and notes about it name no dropped lines.
        dir_.Write("foreign.nsi",
                   "; written by hand\r\nName \"Hand Made\"\r\nOutFile \"hand.exe\"\r\n"
                   "Section\r\n  File \"app.exe\"\r\nSectionEnd\r\n");
        // The projects are made by the program under test itself, so a failure of new, set or add
        // shows up in every test of this fixture. A constructor cannot hold an ASSERT macro
        // directly, because the macro returns a value-less expression; calling Expect gets around
        // that.
        Expect(Cli({"new", "empty.nsi"}), 0);
        Expect(Cli({"new", "own.nsi"}), 0);
        // Version and website are filled in so that check finds no problem in own.nsi: an empty
        // version is an error and an empty website a warning, as later tests show.
        Expect(Cli({"set", "own.nsi", "Application Name=Demo", "Application Version=1.0",
                    "Application Website=https://example.org/"}),
               0);
        Expect(Cli({"add", "own.nsi", "app.exe"}), 0);
    }

    // Runs quarix-cli in the test's folder; `path` replaces PATH when given.
    CliRun Cli(const Words& words, const std::string& path = {}) const {
        ProgramCall call{QUARIX_CLI, words, {}};
        // An empty `path` leaves the PATH of the test process in place, so a run with an empty
        // PATH cannot be asked for.
        if (!path.empty()) {
            // Only the given folder is then on the PATH. That is why the scripts of the fake
            // compilers keep to shell builtins and call sleep as /bin/sleep.
            call.environment.emplace_back("PATH", path);
        }
        const CapturedRun run = RunCaptured(call, dir_.Path());
        // The program has to end by itself even when a signal ends the build; it then reports 128
        // plus the signal as its exit code. The check does not stop the test, so the output
        // gathered so far is still returned and compared.
        EXPECT_EQ(run.outcome.end, ProcessOutcome::End::Exited) << run.outcome.startError;
        return {run.outcome.exitCode, run.out, run.err};
    }

    // ASSERT_EQ needs a function returning void, and on failure it leaves this function only: the
    // calling test goes on with its next statement. Both output streams are printed, since a
    // refusal explains itself there.
    static void Expect(const CliRun& run, int exitCode) {
        ASSERT_EQ(run.exitCode, exitCode) << run.out << run.err;
    }

    // A stand-in makensis in a folder of its own; returns that folder, for PATH.
    std::string FakeMakensis(const std::string& name, const std::string& body) const {
        // The program must be called exactly "makensis", so each variant gets a folder of its own
        // and is chosen through PATH.
        const std::string folder = dir_.File(name);
        fs::create_directory(folder);
        dir_.WriteProgram(name + "/makensis", "#!/bin/sh\n" + body);
        return folder;
    }

    // Every file below the test's folder with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        // Two snapshots are equal when the same regular files hold the same bytes. Times are not
        // compared, and folders, pipes and dangling links do not appear.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Path())) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = ReadBytes(entry.path().string());
            }
        }
        return files;
    }

    TempDir dir_;
};

// Runs a table of refused commands against one shared folder. Each case takes a snapshot before
// and after its run, and since none may change a file, no case depends on the ones before it. A
// case that did write would fail itself and could disturb those after it.
TEST_F(CliProgramTest, EveryMistakeIsToldOnStderrWithItsExitCodeAndNothingIsWritten) {
    // Writes to both streams and ends with 3, a code unlike the program's own 1 and 2, so the case
    // can tell that makensis's code is passed on.
    const std::string failing = FakeMakensis(
        "failing",
        "echo 'Processing script'\n"
        "echo \"Error in script \\\"$1\\\" on line 3 -- aborting creation process\" >&2\n"
        "exit 3\n");
    // The shell sends the signal to itself; SIGSEGV is 11, so the program is expected to exit with
    // 128 + 11 = 139.
    const std::string crashing = FakeMakensis("crashing", "kill -SEGV $$\n");
    // Succeeds without an "Output:" line, which leaves the program with no installer to name; that
    // counts as a failure although makensis returned 0.
    const std::string silent = FakeMakensis("silent", "exit 0\n");
    // Names an installer in a folder that does not exist, so success is claimed for a file that
    // cannot be found.
    const std::string lying = FakeMakensis("lying", "echo 'Output: \"/nonexistent/Setup.exe\"'\n");
    // An installer from an earlier build, and compilers that leave it as it was, write a
    // file that is no Windows program, or fail half way through writing.
    dir_.Write("old.exe", "MZ an earlier build's installer");
    // Set an hour back because the file was written only moments ago: with a coarse file clock it
    // could otherwise pass for one written by the build.
    fs::last_write_time(dir_.File("old.exe"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Ends with success while old.exe keeps its old time, so the program has to notice from the
    // file's age that nothing was built.
    const std::string stale = FakeMakensis("stale", "echo 'Output: \"old.exe\"'\n");
    // Fails and names old.exe without having touched it. The file must survive: the expected
    // message says nothing of a removal, and the snapshot would show one.
    const std::string staleFailing =
        FakeMakensis("stale-failing", "echo 'Output: \"old.exe\"'\n"
                                      "echo \"Can't open output file\" >&2\nexit 1\n");
    // This one does write a new Setup.exe, but without the "MZ" a Windows program begins with. The
    // program must remove it, or the snapshot after the run would hold one file more.
    const std::string text =
        FakeMakensis("text", "echo 'Output: \"Setup.exe\"'\necho 'not a program' > Setup.exe\n");
    // Leaves the first two bytes of a program and fails. Here the file is new, so it is removed,
    // unlike old.exe in the failing case above.
    const std::string partial =
        FakeMakensis("partial", "echo 'Output: \"Setup.exe\"'\nprintf MZ > Setup.exe\n"
                                "echo 'Error: disk full' >&2\nexit 1\n");
    const std::string noMakensis = dir_.File("nobin");
    // nameless.nsi has a file but no name, and fileless.nsi a name but no file. With empty.nsi,
    // which has neither, they cover the three wordings of the refusal to build.
    Expect(Cli({"new", "nameless.nsi"}), 0);
    Expect(Cli({"add", "nameless.nsi", "app.exe"}), 0);
    Expect(Cli({"new", "fileless.nsi"}), 0);
    Expect(Cli({"set", "fileless.nsi", "Application Name=Demo"}), 0);
    // A folder whose walk misses a part: a link that leads nowhere, a name Windows refuses.
    fs::create_directories(dir_.File("tree/sub"));
    // "aux" is a device name in Windows but an ordinary folder name here, so the test can create
    // it.
    fs::create_directories(dir_.File("tree/aux"));
    // A file that could be added without trouble; that it is not added shows the folder is refused
    // as a whole.
    dir_.Write("tree/top.exe", "MZ");
    dir_.Write("tree/aux/in.txt", "text");
    // A link to a name that does not exist, standing for a part of the tree that cannot be read.
    fs::create_symlink("nowhere", dir_.File("tree/sub/dangling"));
    // The sixteen rows in the order show prints them. A new setup row has to be entered here, in
    // the table that show is compared with, and in the JSON of the release test.
    const std::string labels = "the labels are: Application Name, Application Version, "
                               "Application Publisher, Application Website, Installation License, "
                               "Installation Graphics, Installation Path, Installer Architecture, "
                               "Install For, Main Program, Desktop Shortcut, Run After Install, "
                               "Compression, Installer File, Languages, Custom Code";
    // Shared by the four commands that write: set, add, remove and build must refuse in the same
    // words.
    const std::string foreign =
        "quarix-cli: foreign.nsi was not created by Quarix; writing it would replace its text with "
        "Quarix's own script. Add --force to do that anyway\n";

    // The exit codes follow one scheme: 2 for a wrong command line, 1 for a request that is
    // refused or fails, 127 when makensis is not found, 128 plus the signal when one ended it, and
    // otherwise the code makensis itself returned.
    const struct {
        Words words;
        int exitCode;
        std::string err; // the whole of stderr, or a part of it when `whole` is false
        bool whole = true;
        // PATH for this run, naming the folder of one fake makensis; left empty, the run keeps the
        // PATH of the test process.
        std::string path = {};
    } cases[] = {
        // The command line itself: exit 2, one line, a pointer to --help.
        {{}, 2, "quarix-cli: no command given (see quarix-cli --help)\n"},
        {{"frobnicate"}, 2, "quarix-cli: unknown command \"frobnicate\" (see quarix-cli --help)\n"},
        {{"--verbose"}, 2, "quarix-cli: unknown option \"--verbose\" (see quarix-cli --help)\n"},
        {{"help", "frobnicate"},
         2,
         "quarix-cli: unknown command \"frobnicate\" (see quarix-cli --help)\n"},
        {{"show"}, 2, "quarix-cli show: missing FILE (see quarix-cli show --help)\n"},
        {{"show", "own.nsi", "more.nsi"},
         2,
         "quarix-cli show: unexpected argument \"more.nsi\" (see quarix-cli show --help)\n"},
        {{"show", "own.nsi", "--colour"},
         2,
         "quarix-cli show: unknown option \"--colour\" (see quarix-cli show --help)\n"},
        {{"new", "own.nsi", "--force=yes"},
         2,
         "quarix-cli new: --force takes no value (see quarix-cli new --help)\n"},
        {{"set", "own.nsi"},
         2,
         "quarix-cli set: missing LABEL=VALUE (see quarix-cli set --help)\n"},
        {{"set", "own.nsi", "Demo"},
         2,
         "quarix-cli set: \"Demo\" is not LABEL=VALUE (see quarix-cli set --help)\n"},
        {{"set", "own.nsi", "Application Name=New", "Colour=red"},
         2,
         "quarix-cli set: unknown label \"Colour\"; " + labels + " (see quarix-cli set --help)\n"},
        // A row of strict choices takes only one of them, written as the list has it.
        {{"set", "own.nsi", "Application Name=New", "Installation Graphics=banana"},
         2,
         "quarix-cli set: \"banana\" is not a choice of \"Installation Graphics\"; the choices "
         "are: \"(default)\", \"nsis\", \"win\", \"orange\", \"orange-nsis\", \"nsis3-metro\", "
         "\"nsis3-grey\", \"nsis3-vintage\", \"nsis3-branding\" (see quarix-cli set --help)\n"},
        {{"set", "own.nsi", "installation graphics=Win"},
         2,
         "\"nsis3-grey\", \"nsis3-vintage\", \"nsis3-branding\" (see quarix-cli set --help)\n",
         false},
        {{"set", "own.nsi", "Application Name=two\nlines"},
         2,
         "quarix-cli set: the value of \"Application Name\" holds a line break (see quarix-cli "
         "set --help)\n"},
        {{"add", "own.nsi", "readme.txt", "--shortcut", "maybe"},
         2,
         "quarix-cli add: --shortcut takes yes or no, not \"maybe\" (see quarix-cli add --help)\n"},
        {{"add", "own.nsi", "readme.txt", "--uninstall"},
         2,
         "quarix-cli add: --uninstall needs a value: --uninstall yes|no (see quarix-cli add "
         "--help)\n"},
        {{"add", "own.nsi", "readme.txt", "--folder", "../up"},
         2,
         "quarix-cli add: --folder: The folder \"../up\" would lead out of the installation "
         "folder. (see quarix-cli add --help)\n"},
        {{"check"}, 2, "quarix-cli check: missing FILE (see quarix-cli check --help)\n"},
        {{"remove", "own.nsi"},
         2,
         "quarix-cli remove: missing PATTERN (see quarix-cli remove --help)\n"},

        // FILE that is missing, a folder, or cannot be written: exit 1.
        {{"show", "missing.nsi"}, 1, "quarix-cli: missing.nsi: no such file\n"},
        {{"show", "app.exe/inside.nsi"}, 1, "quarix-cli: app.exe/inside.nsi: no such file\n"},
        {{"show", "folder"}, 1, "quarix-cli: folder is a folder, not a script file\n"},
        {{"set", "missing.nsi", "Application Name=X"},
         1,
         "quarix-cli: missing.nsi: no such file\n"},
        {{"build", "folder"}, 1, "quarix-cli: folder is a folder, not a script file\n"},
        {{"new", "own.nsi"}, 1, "quarix-cli: own.nsi already exists. Add --force to replace it\n"},
        {{"new", "folder", "--force"},
         1,
         "quarix-cli: Cannot create file folder. Is a directory\n"},
        {{"new", "missing/new.nsi"},
         1,
         "quarix-cli: Cannot create file missing/new.nsi. No such file or directory\n"},

        // What the command was asked to do cannot be done: exit 1, FILE untouched.
        {{"add", "own.nsi", "readme.txt", "gone.exe"},
         1,
         "quarix-cli: gone.exe: no such file or folder\n"},
        {{"add", "own.nsi", "readme.txt", "tree"},
         1,
         "quarix-cli: not all of tree can be added, so nothing was: these folders or links "
         "cannot be read, or Windows cannot hold their names:\n  " +
             dir_.File("tree/sub/dangling") + "\n  " + dir_.File("tree/aux") +
             " (The folder name \"aux\" is reserved by Windows for a device.)\n"},
        {{"remove", "own.nsi", "*.exe", "*.pdb"},
         1,
         "quarix-cli: no file row matches \"*.pdb\"; nothing was removed\n"},
        {{"build", "empty.nsi"},
         1,
         "quarix-cli: You have not entered enough information: the project needs an Application "
         "Name and at least one file\n"},
        {{"build", "nameless.nsi"},
         1,
         "quarix-cli: You have not entered enough information: the project needs an Application "
         "Name\n"},
        {{"build", "fileless.nsi"},
         1,
         "quarix-cli: You have not entered enough information: the project needs at least one "
         "file\n"},

        // A foreign script is not rewritten without --force.
        {{"set", "foreign.nsi", "Application Name=Hand"}, 1, foreign},
        {{"add", "foreign.nsi", "readme.txt"}, 1, foreign},
        {{"remove", "foreign.nsi", "app.exe"}, 1, foreign},
        {{"build", "foreign.nsi"}, 1, foreign},

        // makensis missing, failing, crashing, or not delivering.
        {{"build", "own.nsi"},
         127,
         "quarix-cli: makensis, the NSIS compiler, was not found, so the installer cannot be "
         "built. Install the package nsis (on Debian: sudo apt install nsis; on Windows: NSIS "
         "from nsis.sourceforge.io) and try again\n",
         true,
         noMakensis},
        {{"build", "own.nsi"},
         3,
         "on line 3 -- aborting creation process\nquarix-cli: makensis failed with exit code 3\n",
         false,
         failing},
        {{"build", "own.nsi"},
         128 + 11,
         "quarix-cli: makensis was ended by signal 11\n",
         true,
         crashing},
        {{"build", "own.nsi"},
         1,
         "quarix-cli: makensis ended without naming the installer it wrote\n",
         true,
         silent},
        {{"build", "own.nsi"},
         1,
         "quarix-cli: makensis reported success, but the installer /nonexistent/Setup.exe does "
         "not exist\n",
         true,
         lying},
        {{"build", "own.nsi"},
         1,
         "quarix-cli: makensis reported success, but did not write the installer " +
             dir_.File("old.exe") + ": the file there is older than this build\n",
         true,
         stale},
        {{"build", "own.nsi"},
         1,
         "Can't open output file\nquarix-cli: makensis failed with exit code 1\n",
         true,
         staleFailing},
        {{"build", "own.nsi"},
         1,
         "quarix-cli: makensis reported success, but " + dir_.File("Setup.exe") +
             " is not a Windows program; it was removed\n",
         true,
         text},
        {{"build", "own.nsi"},
         1,
         "Error: disk full\nquarix-cli: makensis failed with exit code 1; the unfinished "
         "installer " +
             dir_.File("Setup.exe") + " was removed\n",
         true,
         partial},
    };
    for (const auto& c : cases) {
        // The cases share one body, so a failure can be told apart only by the command printed
        // with it.
        SCOPED_TRACE("quarix-cli" + FormatWords(c.words));
        // Taken anew for each case, so that a file left by one case is not blamed on the next.
        const auto before = Snapshot();
        const CliRun run = Cli(c.words, c.path);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.whole) {
            EXPECT_EQ(run.err, c.err);
        } else {
            // A partial expectation has to match the end of stderr. What stands before it, such as
            // the script's path in makensis's message or the first part of a list of choices, is
            // left open.
            EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
        }
        // Nothing written, and an earlier installer left as it was.
        EXPECT_EQ(Snapshot(), before) << "a refused command wrote";
    }
}

// Strict choices take any of their entries; suggestions take any text.
TEST_F(CliProgramTest, SetTakesAChoiceOfAStrictRowAndAnyPath) {
    // The two rows are of different kinds: graphics takes an entry of its fixed list only, while a
    // path the list does not offer is taken as typed.
    Expect(
        Cli({"set", "own.nsi", "Installation Graphics=win", "Installation Path=D:\\Tools\\Demo"}),
        0);
    // Read back by a second process, so the values must have reached the file.
    const CliRun shown = Cli({"show", "own.nsi"});
    EXPECT_NE(shown.out.find("win"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("D:\\Tools\\Demo"), std::string::npos) << shown.out;
    // "(default)" is itself an entry of the strict list, so a row can be set back to it.
    Expect(Cli({"set", "own.nsi", "Installation Graphics=(default)"}), 0);
}

// The main program is one of the listed programs, by where it is installed; the other
// rows of the installer's kind take their fixed choices, and all come back from the file.
TEST_F(CliProgramTest, SetTakesAListedMainProgramAndTheKindsChoices) {
    // Together with the fixture's row the project now holds app.exe twice, at the top and in
    // "bin", so a bare file name would not say which of the two is meant.
    Expect(Cli({"add", "own.nsi", "readme.txt", "app.exe", "--folder", "bin"}), 0);
    // readme.txt is listed in the project but is no program. The refusal offers "(none)" and both
    // programs by their installed path, joined with a backslash.
    const CliRun refused = Cli({"set", "own.nsi", "Main Program=readme.txt"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("\"readme.txt\" is not a choice of \"Main Program\"; the choices "
                               "are: \"(none)\", \"app.exe\", \"bin\\app.exe\""),
              std::string::npos)
        << refused.err;

    // Five rows in one command. "bin\app.exe" is a valid choice only because the add above listed
    // it.
    Expect(Cli({"set", "own.nsi", "Main Program=bin\\app.exe", "Desktop Shortcut=yes",
                "Installer Architecture=64-bit", "Install For=Current user",
                "Compression=LZMA (smallest)"}),
           0);
    const CliRun shown = Cli({"show", "own.nsi"});
    // The values start at column 24, two blanks after the widest label: "Installer Architecture"
    // has 22 letters, and "Main Program" with its 12 is followed by 12 blanks.
    for (const char* line :
         {"Main Program            bin\\app.exe", "Desktop Shortcut        yes",
          "Installer Architecture  64-bit", "Install For             Current user",
          "Compression             LZMA (smallest)"}) {
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
    }
    // "everyone" is not one of the row's entries, however close its sense is to "All users".
    EXPECT_EQ(Cli({"set", "own.nsi", "Install For=everyone"}).exitCode, 2);
}

// The languages are ones the NSIS found provides, each once; they are kept as the list
// the window writes, and come back from the file.
TEST_F(CliProgramTest, SetTakesLanguagesOfTheNsisFound) {
    // Stands in for an NSIS installation: the program offers the languages whose .nsh files it
    // finds in this folder.
    const std::string languages = dir_.File("nsis/Contrib/Language files");
    fs::create_directories(languages);
    for (const char* file : {"English.nsh", "German.nsh", "French.nsh"}) {
        // The files stay empty, since for these commands the names alone have to be enough.
        dir_.Write(std::string("nsis/Contrib/Language files/") + file, "");
    }
    // Cli can replace PATH only, and these runs need NSISDIR, so the call is put together here.
    // Without it the result would depend on whether NSIS is installed on the machine and with
    // which languages.
    const auto set = [&](const std::string& assignment) {
        ProgramCall call{
            QUARIX_CLI, {"set", "own.nsi", assignment}, {{"NSISDIR", dir_.File("nsis")}}};
        const CapturedRun run = RunCaptured(call, dir_.Path());
        return CliRun{run.outcome.exitCode, run.out, run.err};
    };
    const auto before = Snapshot();
    // Each pair holds an assignment and the part of the message that is special to it. "german"
    // differs from a known language in case only; it is refused with a suggestion, not corrected
    // silently.
    for (const auto& [assignment, says] : std::vector<std::pair<std::string, std::string>>{
             {"Languages=German, Klingon", "\"Klingon\" is not a language of this NSIS"},
             {"Languages=german", "Did you mean \"German\"?"},
             {"Languages=French, French", "\"French\" is listed twice"}}) {
        const CliRun refused = set(assignment);
        EXPECT_EQ(refused.exitCode, 2) << assignment;
        // The three messages share this beginning, which names the row.
        EXPECT_TRUE(refused.err.starts_with("quarix-cli set: \"Languages\": ")) << refused.err;
        EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    }
    // One snapshot around all three refusals is enough, as none of them may write.
    EXPECT_EQ(Snapshot(), before) << "a refused language was written";

    // Typed without a blank after the comma; show and the script both have it as "German,
    // English", so the list is brought into one form before it is saved.
    Expect(set("Languages=German,English"), 0);
    EXPECT_NE(Cli({"show", "own.nsi"}).out.find("Languages               German, English\n"),
              std::string::npos);
    EXPECT_NE(ReadBytes(dir_.File("own.nsi")).find("!define INSTALL_LANGUAGES \"German, English\""),
              std::string::npos);
    // This run is not given the test's NSISDIR, and the saved list must still pass the check.
    EXPECT_EQ(Cli({"check", "own.nsi"}).exitCode, 0);
}

// With --force a foreign script is imported first and then written in Quarix's form, so what the
// import understood survives: app.exe is still installed afterwards although this command did not
// name it.
TEST_F(CliProgramTest, ForceRewritesAForeignScriptAsTheWindowWouldAfterYes) {
    const CliRun run = Cli({"set", "foreign.nsi", "--force", "Application Name=Hand Made"});
    Expect(run, 0);
    const std::string script = ReadBytes(dir_.File("foreign.nsi"));
    // The line that marks a script as Quarix's own; foreign.nsi did not have it before.
    EXPECT_TRUE(script.starts_with(";Created by QUARIX\r\n"));
    EXPECT_NE(script.find("!define APPLICATION_NAME \"Hand Made\""), std::string::npos);
    EXPECT_NE(script.find("File \"app.exe\""), std::string::npos); // what the import found
}

// The lines of a foreign script that Quarix cannot carry over are named by every writer's
// refusal, which leaves the file as it is, and by check and show; --force writes the script
// and names them once more. A folder its File /r line names becomes rows of its files.
TEST_F(CliProgramTest, ForeignScriptsDroppedLinesAreNamedBeforeTheyGo) {
    dir_.Write("folder/in.txt", "text");
    const std::string text = "Name \"Hand Made\"\r\nUnicode True\r\nSection\r\n"
                             "  File /r \"folder\"\r\n  File /a app.exe\r\nSectionEnd\r\n";
    dir_.Write("drop.nsi", text);
    // One wording used in all the messages of this test, so that refusal, check, show and the
    // forced write cannot drift apart.
    const std::string told = "2 lines that Quarix cannot carry over, from line 2: \"Unicode "
                             "True\", \"File /a app.exe\" (its /a)";
    // The same four writers as for any foreign script; the arguments are valid ones, so the
    // refusal can only come from the file.
    for (const Words& words :
         {Words{"set", "drop.nsi", "Application Version=1"}, Words{"add", "drop.nsi", "readme.txt"},
          Words{"remove", "drop.nsi", "app.exe"}, Words{"build", "drop.nsi"}}) {
        SCOPED_TRACE(words[0]);
        const CliRun run = Cli(words);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "quarix-cli: drop.nsi was not created by Quarix; writing it would "
                           "replace its text with Quarix's own script, without " +
                               told + ". Add --force to do that anyway\n");
        EXPECT_EQ(ReadBytes(dir_.File("drop.nsi")), text);
    }
    // Only the first 200 characters are compared, on both sides, so text that check adds later on
    // does not matter here.
    EXPECT_EQ(Cli({"check", "drop.nsi"}).err.substr(0, 200),
              ("Note: drop.nsi was not created by Quarix; this checks what its import finds. "
               "Writing it would drop " +
               told + ".\n")
                  .substr(0, 200));
    const CliRun shown = Cli({"show", "drop.nsi"});
    EXPECT_EQ(shown.err, "Note: drop.nsi was not created by Quarix; this is what its import "
                         "finds. Writing it would drop " +
                             told + ".\n");
    // The file of the folder named by File /r is now a row of its own, with that folder's name as
    // its destination.
    EXPECT_NE(shown.out.find("folder/in.txt  folder"), std::string::npos) << shown.out;
    // JSON carries the count and the first line as numbers, not the sentence, so a script can read
    // them without taking a message apart.
    EXPECT_NE(Cli({"show", "drop.nsi", "--json"})
                  .out.find("\n  \"droppedLines\": {\"count\": 2, \"firstLine\": 2},\n"),
              std::string::npos);

    // Goes through with exit code 0; what is lost is told as a note on stderr, not as an error.
    const CliRun forced = Cli({"set", "drop.nsi", "--force", "Application Version=1"});
    Expect(forced, 0);
    EXPECT_EQ(forced.err,
              "Note: drop.nsi is written as Quarix's own script, without " + told + ".\n");
    const std::string script = ReadBytes(dir_.File("drop.nsi"));
    // The destination is set first and the file follows, so in.txt is installed below "folder"
    // just as File /r would have done.
    EXPECT_NE(script.find("  SetOutPath \"$INSTDIR\\folder\"\r\n  File \"folder/in.txt\"\r\n"),
              std::string::npos)
        << script;
    // The folder is now spelled out file by file, so no recursive File line may remain in the
    // script.
    EXPECT_EQ(script.find("/r"), std::string::npos);
    // The name comes from the imported Name line, as this command set the version only.
    EXPECT_NE(script.find("!define APPLICATION_NAME \"Hand Made\""), std::string::npos);
}

// Compares the whole output of show, blanks included, since the layout of the table is what users
// read. Any new setup row or changed default has to be entered here.
TEST_F(CliProgramTest, ShowPrintsTablesAndNotesAForeignScript) {
    // Typed with a slash, the folder comes out as "conf\old": destinations are kept the way
    // Windows writes them.
    Expect(Cli({"add", "own.nsi", "settings.ini", "--folder", "conf/old"}), 0);
    const CliRun run = Cli({"show", "own.nsi"});
    Expect(run, 0);
    // The widest path is the folder plus "/settings.ini", 13 letters more; with two blanks the
    // next column starts at size + 15, which leaves size + 11 blanks after "File". The path of
    // app.exe is 5 letters shorter and gets 7 blanks, then 10 for its empty Folder cell: the 8
    // letters of "conf\old" and two more. A row without a value, such as the publisher, ends
    // without trailing blanks.
    EXPECT_EQ(run.out, "Setup                   Value\n"
                       "Application Name        Demo\n"
                       "Application Version     1.0\n"
                       "Application Publisher\n"
                       "Application Website     https://example.org/\n"
                       "Installation License    (none)\n"
                       "Installation Graphics   (default)\n"
                       "Installation Path       (default)\n"
                       "Installer Architecture  32-bit\n"
                       "Install For             All users\n"
                       "Main Program            (none)\n"
                       "Desktop Shortcut        no\n"
                       "Run After Install       no\n"
                       "Compression             zlib\n"
                       "Installer File          (default)\n"
                       "Languages               English\n"
                       "Custom Code             (none)\n"
                       "\n"
                       "File" +
                           std::string(dir_.Path().size() + 11, ' ') +
                           "Folder    Shortcut  Uninstall\n" + dir_.File("app.exe") +
                           std::string(7 + 10, ' ') + "yes       yes\n" +
                           dir_.File("settings.ini") + "  conf\\old  no        no\n");
    EXPECT_EQ(run.err, "");

    const CliRun foreign = Cli({"show", "foreign.nsi"});
    Expect(foreign, 0);
    // The note goes to stderr, which keeps the table on stdout usable by other programs.
    EXPECT_EQ(foreign.err,
              "Note: foreign.nsi was not created by Quarix; this is what its import finds.\n");
    // The path stays as the foreign script wrote it. Both flags are "no", and the ten blanks are
    // the two after the path and eight for the empty Folder column.
    EXPECT_NE(foreign.out.find("app.exe          no        no"), std::string::npos) << foreign.out;
}

// A Quarix script edited by hand: every command that writes refuses it without --force,
// naming the edit, and leaves it as it is; check and show tell it; --force writes it.
TEST_F(CliProgramTest, HandEditedScriptIsRefusedByEveryWriterAndToldByCheckAndShow) {
    const std::string own = ReadBytes(dir_.File("own.nsi"));
    // Works on a fresh copy of the original each time, so the edits do not pile up. If Quarix's
    // own text changes and the searched part is gone, the test fails here and names it, instead of
    // going on with a script nobody edited.
    const auto edited = [&](const std::string& what, const std::string& with) {
        std::string text = own;
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
    const struct {
        const char* name;
        std::string text;
        // Stops before the line number, which would change with every line Quarix adds to its
        // script.
        std::string told; // the start of what the refusal says after the file's name
    } edits[] = {
        {"added line",
         edited("  WriteUninstaller \"Uninstall.exe\"\r\n",
                "  WriteUninstaller \"Uninstall.exe\"\r\n  WriteRegStr HKCU \"Software\\Hand\" "
                "\"x\" \"y\"\r\n"),
         "1 line that Quarix does not write, from line "},
        {"changed line", edited("AllowRootDirInstall true", "AllowRootDirInstall false"),
         "1 line that Quarix does not write, from line "},
        {"removed line", edited("  AllowRootDirInstall true\r\n", ""),
         "1 line that Quarix writes is missing, from line "},
        {"added section",
         edited(";Uninstall Files\r\n",
                ";Uninstall Files\r\nSection \"Extras\"\r\n  DetailPrint \"x\"\r\nSectionEnd\r\n"),
         "3 lines that Quarix does not write, from line "},
        {"changed define",
         edited("  !define MUI_ABORTWARNING\r\n", "  ;!define MUI_ABORTWARNING\r\n"),
         "1 line that Quarix does not write, from line "},
        {"changed define value",
         edited("!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"HKCU\"",
                "!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"HKLM\""),
         "1 line that Quarix does not write, from line "},
    };
    // Covers a line added, changed and removed, a whole section, and defines switched off or given
    // another value. A changed line is expected to be told as one that Quarix does not write, a
    // removed one as missing.
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Overwrites what the round before left, including its forced result.
        dir_.Write("hand.nsi", edit.text);
        const std::string told = "hand.nsi was changed outside Quarix: " + edit.told;
        for (const Words& words :
             {Words{"set", "hand.nsi", "Application Name=Other"},
              Words{"add", "hand.nsi", "readme.txt"}, Words{"remove", "hand.nsi", "app.exe"},
              Words{"build", "hand.nsi"}}) {
            SCOPED_TRACE(words[0]);
            const CliRun run = Cli(words);
            EXPECT_EQ(run.exitCode, 1);
            // Start and end are compared apart, since the numbers and the text of the lines stand
            // between them.
            EXPECT_TRUE(run.err.starts_with("quarix-cli: " + told)) << run.err;
            EXPECT_TRUE(run.err.ends_with(". Writing it would replace them; move them into a "
                                          "custom code file to keep them, or add --force to "
                                          "write it anyway\n"))
                << run.err;
            // Compared with the edited text, not with the original: a refusal must neither write
            // the change nor undo the edit.
            EXPECT_EQ(ReadBytes(dir_.File("hand.nsi")), edit.text);
        }
        // The commands that only read succeed with a note, so a hand edit alone does not make
        // check fail.
        for (const char* command : {"check", "show"}) {
            const CliRun run = Cli({command, "hand.nsi"});
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(run.err.starts_with("Note: " + told)) << run.err;
            EXPECT_TRUE(run.err.ends_with(". Writing it replaces them.\n")) << run.err;
        }
        // The edit is reported in the JSON too, under a key of its own.
        EXPECT_NE(Cli({"show", "hand.nsi", "--json"}).out.find("\"handEdits\": {"),
                  std::string::npos);
        // --force writes what the same command writes over the script as Quarix wrote it.
        Expect(Cli({"set", "hand.nsi", "--force", "Application Name=Other"}), 0);
        // The same command on an unedited copy gives the yardstick. Both files must match byte for
        // byte, so nothing of the edit may survive and nothing in the script may depend on the
        // name of its file.
        dir_.Write("clean.nsi", own);
        Expect(Cli({"set", "clean.nsi", "Application Name=Other"}), 0);
        EXPECT_TRUE(ReadBytes(dir_.File("hand.nsi")) == ReadBytes(dir_.File("clean.nsi")));
    }
    // What Quarix wrote itself is never told.
    const CliRun ownShow = Cli({"show", "own.nsi"});
    // own.nsi came from several runs of the program, so this also shows that new, set and add
    // leave a script that Quarix recognises as unchanged.
    EXPECT_EQ(ownShow.err, "");
}

// add keeps out what Windows cannot hold, with the reason and nothing written, and adds
// a file listed for its folder only once, saying so.
TEST_F(CliProgramTest, AddRefusesNamesWindowsCannotHoldAndAddsAListedFileOnce) {
    // All are legal names on a POSIX system, so the test can create them: two with characters
    // Windows forbids, one with a backslash, which would read as a folder, a device name that
    // stays reserved with an ending, one with a trailing dot, and one that reads like an NSIS
    // define.
    for (const char* name : {"star*.txt", "a:b.txt", "back\\slash.txt", "CON.txt", "trail.",
                             "${APPLICATION_NAME}.txt"}) {
        SCOPED_TRACE(name);
        dir_.Write(name, "x");
        const auto before = Snapshot();
        // readme.txt comes first and could be added; the unchanged snapshot shows that one bad
        // name holds back the whole command.
        const CliRun run = Cli({"add", "own.nsi", "readme.txt", name});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("nothing was added: Windows cannot hold the names of these "
                               "files:\n  " +
                               dir_.File(name) + " (The file name \"" + name + "\""),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Snapshot(), before);
    }
    // The same within a folder: the tree is refused whole.
    fs::create_directories(dir_.File("tree"));
    // A good file next to the bad one, so that a folder added in part would be noticed.
    dir_.Write("tree/ok.txt", "x");
    dir_.Write("tree/q?.txt", "x");
    const CliRun tree = Cli({"add", "own.nsi", "tree"});
    EXPECT_EQ(tree.exitCode, 1);
    // The message names the file inside the tree and the character at fault, not just the folder
    // given on the command line.
    EXPECT_NE(tree.err.find(dir_.File("tree/q?.txt") + " (The file name \"q?.txt\" contains \"?\""),
              std::string::npos)
        << tree.err;

    // app.exe is listed since the fixture was built, and readme.txt comes twice in the same
    // command, so its second mention meets the row its first one has just made.
    const CliRun again = Cli({"add", "own.nsi", "app.exe", "readme.txt", "readme.txt"});
    Expect(again, 0);
    // One row before and one added make 2. The refused commands above named readme.txt as well, so
    // this count also shows that they added nothing.
    EXPECT_EQ(again.out, dir_.File("app.exe") + ": already listed, not added again\n" +
                             dir_.File("readme.txt") + ": already listed, not added again\n" +
                             "Added 1 file; the project lists 2.\n");
    // Another folder is another row; "$INSTDIR\" in front names the folder below it.
    Expect(Cli({"add", "own.nsi", "readme.txt", "--folder", "$INSTDIR\\docs"}), 0);
    // The leading "$INSTDIR\" is dropped and "docs" is stored, since destinations are kept
    // relative to the installation folder.
    const CliRun json = Cli({"show", "own.nsi", "--json"});
    EXPECT_NE(json.out.find("\"folder\": \"docs\""), std::string::npos) << json.out;
}

// A release adds a file to the build folder and drops another: --update adds the new
// one to its rows' folder and names the row whose file is gone, which stays listed.
TEST_F(CliProgramTest, AddUpdateAddsTheFoldersNewFilesAndNamesRowsWhoseFilesAreGone) {
    // The project lies in "release" and its files in "release/dist", so the project's folder and
    // the added folder are not the same.
    fs::create_directories(dir_.File("release/dist/plugins"));
    dir_.Write("release/dist/app.exe", "MZ");
    dir_.Write("release/dist/old.dll", "x");
    dir_.Write("release/dist/plugins/a.dll", "x");
    Expect(Cli({"new", "release/p.nsi"}), 0);
    Expect(Cli({"set", "release/p.nsi", "Application Name=Demo", "Application Version=1.0"}), 0);
    // Adds three rows: app.exe, old.dll and plugins/a.dll.
    Expect(Cli({"add", "release/p.nsi", "release/dist"}), 0);

    // From here on the folder differs from the list both ways: one listed file is missing, and two
    // files, one of them in a subfolder, are not listed.
    fs::remove(dir_.File("release/dist/old.dll"));
    dir_.Write("release/dist/new.dll", "x");
    dir_.Write("release/dist/plugins/b.dll", "x");
    dir_.Write("release/Demo1.0.exe", "MZ"); // an installer built beside the project
    const CliRun run = Cli({"add", "release/p.nsi", "--update"});
    Expect(run, 0);
    // Three rows and two new ones make 5. The gone file's row still counts, and Demo1.0.exe is not
    // among the additions, as it lies outside the added folder.
    EXPECT_EQ(run.out, "Added 2 files; the project lists 5.\n");
    // old.dll is the second row. The command succeeds all the same and leaves the choice of
    // removing the row to the user.
    EXPECT_EQ(run.err, "row 2: " + dir_.File("release/dist/old.dll") +
                           ": the file is gone; remove the row, or the build fails on it\n");
    const CliRun shown = Cli({"show", "release/p.nsi"});
    EXPECT_NE(shown.out.find(dir_.File("release/dist/new.dll") + " "), std::string::npos)
        << shown.out;
    // The new plugin goes to "plugins", the destination that a.dll of the same folder already has.
    EXPECT_NE(shown.out.find(dir_.File("release/dist/plugins/b.dll") + "  plugins"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find(dir_.File("release/dist/old.dll")), std::string::npos);

    // Nothing new the second time; the gone row is named again.
    const CliRun again = Cli({"add", "release/p.nsi", "--update"});
    EXPECT_EQ(again.out, "Added 0 files; the project lists 5.\n");
    // With --update the folders come from the project itself, so naming a file as well is a wrong
    // command line; so is naming neither a file nor --update.
    EXPECT_EQ(Cli({"add", "release/p.nsi", "--update", "release/dist/app.exe"}).exitCode, 2);
    EXPECT_EQ(Cli({"add", "release/p.nsi"}).exitCode, 2);
}

// The check warns of a file a folder added whole has gained, not of the files left out
// of the list; --update adds the new one, and the warning is gone.
TEST_F(CliProgramTest, CheckWarnsOfNewFilesInAFolderAddedWholeUntilAddUpdate) {
    fs::create_directories(dir_.File("release/dist"));
    // The last two are build leftovers that the user will take out of the list again.
    for (const char* name : {"app.exe", "debug.pdb", "notes.txt"}) {
        dir_.Write(std::string("release/dist/") + name, "MZ");
    }
    Expect(Cli({"new", "release/p.nsi"}), 0);
    Expect(Cli({"set", "release/p.nsi", "Application Name=Demo", "Application Version=1.0",
                "Application Website=https://example.org/"}),
           0);
    // A destination other than the top folder, so that the update further down has to show it uses
    // the destination of the folder's rows.
    Expect(Cli({"add", "release/p.nsi", "release/dist", "--folder", "bin"}), 0);
    Expect(Cli({"remove", "release/p.nsi", "*.pdb", "notes.txt"}), 0);
    // The two removed files are still in the folder, but they were there when it was added, so
    // they do not count as new.
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");

    dir_.Write("release/dist/new.dll", "x");
    const CliRun stale = Cli({"check", "release/p.nsi"});
    EXPECT_EQ(stale.exitCode, 0) << "a warning, not an error";
    // Built by CheckStaleFolders: one new file gives "a file" and "Add it", the file is named by
    // its path below the folder, and the warning is tied to the first row that comes from it.
    EXPECT_EQ(stale.out, "warning: file row 1 (" + dir_.File("release/dist/app.exe") +
                             "): The folder \"" + dir_.File("release/dist") +
                             "\" holds a file added since its files were: \"new.dll\". Add it "
                             "with Add New Files (Action menu), or quarix-cli add --update; a "
                             "row removed after that stays left out.\nrelease/p.nsi: 1 warning\n");

    const CliRun update = Cli({"add", "release/p.nsi", "--update"});
    Expect(update, 0);
    // app.exe alone was left in the list, so one more makes 2; debug.pdb and notes.txt are not
    // brought back.
    EXPECT_EQ(update.out, "Added 1 file; the project lists 2.\n");
    EXPECT_EQ(update.err, "");
    EXPECT_NE(Cli({"show", "release/p.nsi"}).out.find(dir_.File("release/dist/new.dll") + "  bin"),
              std::string::npos);
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");
    // Its row removed, the new file is left out too.
    Expect(Cli({"remove", "release/p.nsi", "new.dll"}), 0);
    // The update recorded new.dll as known, so after its row is removed it is treated like the
    // other files left out on purpose.
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");
}

// A release adds a subfolder, and a file to a subfolder whose rows were removed: the
// check names both, --update adds each where Add folder would have put it, and the
// removed file stays left out. A record of the earlier layout, which knows only the
// folders rows come from, is not warned of the new subfolder.
TEST_F(CliProgramTest, AddUpdateAddsTheFilesOfNewSubfoldersWhereAddFolderPutsThem) {
    fs::create_directories(dir_.File("release/dist/docs"));
    dir_.Write("release/dist/app.exe", "MZ");
    dir_.Write("release/dist/docs/a.txt", "x");
    Expect(Cli({"new", "release/p.nsi"}), 0);
    Expect(Cli({"set", "release/p.nsi", "Application Name=Demo", "Application Version=1.0",
                "Application Website=https://example.org/"}),
           0);
    // Adds app.exe to "bin" and docs/a.txt to "bin\docs".
    Expect(Cli({"add", "release/p.nsi", "release/dist", "--folder", "bin"}), 0);
    // The same project as the earlier layout saved it.
    std::string earlier = ReadBytes(dir_.File("release/p.nsi"));
    // How the script records an added folder whose subfolders are watched too. Cutting it down to
    // ";Added folder" gives the record of the earlier layout.
    const std::string tree = ";Added folder with its subfolders \"";
    // If the wording of the record changes, the test stops here; replace() with a position that
    // was not found would throw.
    ASSERT_NE(earlier.find(tree), std::string::npos) << earlier;
    earlier.replace(earlier.find(tree), tree.size(), ";Added folder \"");
    // Saved before a.txt is removed from the other project, so this copy keeps both rows.
    dir_.Write("release/earlier.nsi", earlier);
    // Now no row of p.nsi comes from "docs" any more, yet its new files must still be noticed.
    Expect(Cli({"remove", "release/p.nsi", "a.txt"}), 0);

    // "tls" is a subfolder that did not exist when the folder was added, while b.txt joins one
    // that did.
    fs::create_directories(dir_.File("release/dist/tls"));
    dir_.Write("release/dist/tls/x.dll", "x");
    dir_.Write("release/dist/docs/b.txt", "x");
    // Both files fall under the one added folder, so there is a single warning with the count 2,
    // and each is named by its path below that folder.
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out,
              "warning: file row 1 (" + dir_.File("release/dist/app.exe") + "): The folder \"" +
                  dir_.File("release/dist") +
                  "\" holds 2 files added since its files were: \"docs/b.txt\", \"tls/x.dll\". "
                  "Add them with Add New Files (Action menu), or quarix-cli add --update; a row "
                  "removed after that stays left out.\nrelease/p.nsi: 1 warning\n");
    const CliRun update = Cli({"add", "release/p.nsi", "--update"});
    Expect(update, 0);
    // One row was left after the removal, and the two new files make 3.
    EXPECT_EQ(update.out, "Added 2 files; the project lists 3.\n");
    EXPECT_EQ(update.err, "");
    const std::string shown = Cli({"show", "release/p.nsi"}).out;
    // The Folder column of the row that lists the path.
    const auto folderOf = [&](const std::string& path) {
        // The blank after the path keeps a longer path with the same beginning from matching.
        const size_t at = shown.find(path + ' ');
        if (at == std::string::npos) {
            return std::string("(not listed)");
        }
        // Skips the padding and reads up to the next blank. This suits rows with a destination
        // only: for an empty Folder cell the first word found would be the shortcut flag.
        const size_t start = shown.find_first_not_of(' ', at + path.size());
        return shown.substr(start, shown.find(' ', start) - start);
    };
    // Each destination is "bin" plus the subfolder, the same as adding the whole folder again
    // would give.
    EXPECT_EQ(folderOf(dir_.File("release/dist/docs/b.txt")), "bin\\docs") << shown;
    EXPECT_EQ(folderOf(dir_.File("release/dist/tls/x.dll")), "bin\\tls") << shown;
    // a.txt still lies in "docs", but its row was removed by hand, and an update must respect
    // that.
    EXPECT_EQ(shown.find("a.txt"), std::string::npos) << shown;
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");
    // Nothing new: the project is saved again byte for byte.
    const std::string saved = ReadBytes(dir_.File("release/p.nsi"));
    EXPECT_EQ(Cli({"add", "release/p.nsi", "--update"}).out,
              "Added 0 files; the project lists 3.\n");
    // An update that finds nothing must not reorder or reword the record of folders, or a project
    // kept under version control would change for no reason.
    EXPECT_EQ(ReadBytes(dir_.File("release/p.nsi")), saved);

    // The earlier record: only the new file of a folder rows come from counts.
    const CliRun earlierCheck = Cli({"check", "release/earlier.nsi"});
    // Here b.txt is named without "docs/", because the earlier record holds each folder by itself
    // and the path is taken below the folder the file lies in.
    EXPECT_NE(earlierCheck.out.find("holds a file added since its files were: \"b.txt\"."),
              std::string::npos)
        << earlierCheck.out;
    // No row comes from "tls", and a record of single folders cannot tell that this one is new.
    EXPECT_EQ(earlierCheck.out.find("x.dll"), std::string::npos) << earlierCheck.out;
    const CliRun earlierUpdate = Cli({"add", "release/earlier.nsi", "--update"});
    Expect(earlierUpdate, 0);
    // Two rows, app.exe and a.txt, and the one new file make 3.
    EXPECT_EQ(earlierUpdate.out, "Added 1 file; the project lists 3.\n");
}

// Files added one by one, as a project of an earlier Quarix holds its folders: no record,
// so no warning. --update adds nothing from such a folder but starts its record.
TEST_F(CliProgramTest, AFolderWithoutARecordIsNotWarnedOfUntilUpdateStartsOne) {
    fs::create_directories(dir_.File("release/dist"));
    dir_.Write("release/dist/app.exe", "MZ");
    dir_.Write("release/dist/build.log", "x");
    Expect(Cli({"new", "release/p.nsi"}), 0);
    Expect(Cli({"set", "release/p.nsi", "Application Name=Demo", "Application Version=1.0",
                "Application Website=https://example.org/"}),
           0);
    // The file is named by itself, so nothing is recorded about the rest of its folder.
    Expect(Cli({"add", "release/p.nsi", "release/dist/app.exe"}), 0);
    // Newer than the row, but without a record it cannot be told from build.log, which was there
    // before.
    dir_.Write("release/dist/new.dll", "x");
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");

    const CliRun update = Cli({"add", "release/p.nsi", "--update"});
    Expect(update, 0);
    EXPECT_EQ(update.out, "Added 0 files; the project lists 1.\n");
    // The two files are build.log and new.dll. They are counted so that the user can look at them,
    // since from now on they pass as known.
    EXPECT_EQ(update.err,
              "Note: 1 folder the rows come from had no record of its files when added (a "
              "project saved by an earlier Quarix, or files added one by one); nothing was "
              "added from it, and the files it holds now are recorded, so only files added "
              "later count as new:\n  " +
                  dir_.File("release/dist") + " (2 files not listed)\n");
    EXPECT_EQ(Cli({"check", "release/p.nsi"}).out, "release/p.nsi: no problems\n");
    // Appears after the record was started, and is therefore the first file of this folder that
    // counts as new.
    dir_.Write("release/dist/newer.dll", "x");
    EXPECT_NE(Cli({"check", "release/p.nsi"})
                  .out.find("holds a file added since its files were: \"newer.dll\""),
              std::string::npos);
    // One row and the newer file make 2; build.log and new.dll stay out.
    EXPECT_EQ(Cli({"add", "release/p.nsi", "--update"}).out,
              "Added 1 file; the project lists 2.\n");
}

// A path that is not UTF-8 keeps its bytes through show --json.
TEST_F(CliProgramTest, ShowJsonKeepsBytesThatAreNotUtf8) {
    // The byte E9 followed by an ASCII dot is no valid UTF-8. A POSIX file system takes it as part
    // of a name all the same.
    dir_.Write("caf\xE9.txt", "x");
    Expect(Cli({"add", "own.nsi", "caf\xE9.txt"}), 0);
    const CliRun json = Cli({"show", "own.nsi", "--json"});
    Expect(json, 0);
    // JSON text cannot hold the bare byte, so it is written as the lone surrogate DC00 + E9 =
    // DCE9, from which a reader can get the byte back.
    EXPECT_NE(json.out.find("caf\\udce9.txt\""), std::string::npos) << json.out;
    const CliRun check = Cli({"check", "own.nsi"});
    // Such a name can be listed, but check counts it as an error. On the terminal the byte is
    // spelled out as \xE9.
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("caf\\xE9.txt\" holds bytes that are not UTF-8"), std::string::npos)
        << check.out;
}

// A fake makensis records how it was called: the folder it runs in and its arguments. The project
// lies in a subfolder while the program is started one level above, so a relative script path or a
// wrong working folder would show in the record.
TEST_F(CliProgramTest, BuildRunsMakensisOnTheAbsoluteScriptInItsFolder) {
    fs::create_directory(dir_.File("sub"));
    Expect(Cli({"new", "sub/p.nsi"}), 0);
    Expect(Cli({"set", "sub/p.nsi", "Application Name=Demo", "Application Version=1.0"}), 0);
    // app.exe is named relative to the folder the command runs in, not to the project's folder,
    // which holds no such file.
    Expect(Cli({"add", "sub/p.nsi", "app.exe"}), 0);
    // printf repeats its format for each word, so the record has one line for the folder and one
    // for each argument. The installer needs a real PE header, as the program would otherwise
    // remove it as no Windows program.
    const std::string recorder =
        FakeMakensis("recorder", "printf '%s\\n' \"$PWD\" \"$@\" > ../args.txt\n"
                                 "echo 'Processing...'\necho 'Output: \"Setup.exe\"'\n" +
                                     WriteWindowsProgram("Setup.exe"));
    const CliRun run = Cli({"build", "sub/p.nsi"}, recorder);
    Expect(run, 0);
    const std::string script = dir_.File("sub/p.nsi");
    // Resolved, since the folder for temporary files may be reached through a link while the shell
    // reports the real one.
    const std::string folder = fs::canonical(dir_.File("sub")).string();
    // Exactly two lines: the working folder and a single argument, the absolute path of the
    // script.
    EXPECT_EQ(ReadBytes(dir_.File("args.txt")), folder + "\n" + script + "\n");
    // makensis's output comes through first, then the installer's path.
    EXPECT_EQ(run.out, "Processing...\nOutput: \"Setup.exe\"\nInstaller created: " +
                           dir_.File("sub/Setup.exe") + "\n");
}

// Sends a signal to quarix-cli alone while its makensis is at work, and expects the whole tree of
// processes to end and the half-written installer to be gone. The fake writes the process numbers
// to files, the last of them only when all is in place, and the test waits for that one.
TEST_F(CliProgramTest, EndingBuildEndsMakensisAndWhatItStartedAndRemovesTheUnfinishedInstaller) {
    // A makensis that names its installer, writes a part of it, and then takes its time
    // in a child of its own.
    const std::string slow =
        FakeMakensis("slow", "echo $PPID > cli.pid\necho $$ > makensis.pid\n"
                             "echo 'Output: \"Setup.exe\"'\nprintf MZ > Setup.exe\n"
                             "/bin/sleep 600 &\necho $! > child.pid\nwait\n");
    // The three signals by which a build is commonly stopped: a request to end, Ctrl+C, and a
    // closed terminal.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        for (const char* name : {"cli.pid", "makensis.pid", "child.pid"}) {
            // Numbers left by the round before would satisfy the wait below too early. On the
            // first round there is nothing to remove, which fs::remove accepts.
            fs::remove(dir_.File(name));
        }
        // Written by the thread and read only after the join, so it needs no lock.
        CliRun run;
        // Cli returns only when the build has ended, so it runs on a thread and leaves this one
        // free to send the signal.
        std::thread build([&] { run = Cli({"build", "own.nsi"}, slow); });
        // child.pid is the last file the fake writes. Once it names a running process, cli.pid,
        // makensis.pid and the partial Setup.exe are there too, and the signal cannot come too
        // early to test anything.
        const bool started = WaitFor([&] {
            return fs::exists(dir_.File("child.pid")) && ProcessRuns(dir_.File("child.pid"));
        });
        if (started) {
            // The shell's $PPID is the process that started the fake makensis, that is quarix-cli.
            // Only this process is signalled; ending the other two is its task.
            const std::string cli = ReadBytes(dir_.File("cli.pid"));
            ::kill(static_cast<pid_t>(std::stoi(cli)), signal);
        }
        // Joined before the assertion: a failed ASSERT leaves the test, and destroying a thread
        // that was not joined would end the whole test program.
        build.join();
        ASSERT_TRUE(started);
        // SIGTERM gives 143, SIGINT 130 and SIGHUP 129, as a shell reports them.
        EXPECT_EQ(run.exitCode, 128 + signal);
        // The message names the same signal for makensis that quarix-cli received, so the signal
        // has to be passed on as it is, not replaced by another.
        EXPECT_EQ(run.err, "quarix-cli: makensis was ended by signal " + std::to_string(signal) +
                               "; the unfinished installer " + dir_.File("Setup.exe") +
                               " was removed\n");
        // makensis is a child of quarix-cli, which must not return before it has ended, so no
        // waiting is allowed here.
        EXPECT_FALSE(ProcessRuns(dir_.File("makensis.pid")));
        // The sleeping process is a child of makensis and not of quarix-cli, so it may take a
        // moment longer to disappear; left running, it would last ten minutes.
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(dir_.File("child.pid")); }));
        EXPECT_FALSE(fs::exists(dir_.File("Setup.exe")));
    }
}

// Follows one project through a clean check, an error that stops the build, and a warning that
// does not. The fake makensis leaves ran.txt behind, which shows whether it was started at all.
TEST_F(CliProgramTest, CheckNamesEachProblemsRowAndBuildStopsOnErrors) {
    const std::string recorder =
        FakeMakensis("recorder", "echo ran > ran.txt\necho 'Output: \"Setup.exe\"'\n" +
                                     WriteWindowsProgram("Setup.exe"));
    const CliRun clean = Cli({"check", "own.nsi"}, recorder);
    Expect(clean, 0);
    EXPECT_EQ(clean.out, "own.nsi: no problems\n");

    // A row whose file went away is an error; build then writes and runs nothing.
    dir_.Write("gone.dll", "MZ");
    Expect(Cli({"add", "own.nsi", "gone.dll"}), 0);
    // The file has to exist while it is added, as add refuses a missing one, so it is taken away
    // afterwards.
    fs::remove(dir_.File("gone.dll"));
    const CliRun check = Cli({"check", "own.nsi"}, recorder);
    EXPECT_EQ(check.exitCode, 1);
    // Row 1 is the fixture's app.exe, so the gone file is row 2; rows are counted from 1.
    EXPECT_TRUE(check.out.starts_with("error: file row 2 (" + dir_.File("gone.dll") + "): "))
        << check.out;
    EXPECT_TRUE(check.out.ends_with("\nown.nsi: 1 error\n")) << check.out;
    // Problems found are the result of check and go to stdout. When build refuses, the same line
    // goes to stderr.
    EXPECT_EQ(check.err, "");

    const std::string before = ReadBytes(dir_.File("own.nsi"));
    const CliRun refused = Cli({"build", "own.nsi"}, recorder);
    EXPECT_EQ(refused.exitCode, 1);
    // Takes the first line of check's output with its line break, so that both commands must
    // describe the problem in the same words.
    EXPECT_TRUE(refused.err.starts_with(check.out.substr(0, check.out.find('\n') + 1)));
    EXPECT_TRUE(refused.err.ends_with(
        "quarix-cli: the project check found 1 error; nothing was written or compiled\n"));
    // Without this file makensis was never run; the unchanged script below shows that the check
    // also comes before the project is saved.
    EXPECT_FALSE(fs::exists(dir_.File("ran.txt")));
    EXPECT_EQ(ReadBytes(dir_.File("own.nsi")), before);

    // Warnings are told, and the build goes on.
    Expect(Cli({"remove", "own.nsi", "gone.dll"}), 0);
    // An empty value after "=" clears the row; it is not a mistake of the command line.
    Expect(Cli({"set", "own.nsi", "Application Website="}), 0);
    const CliRun warned = Cli({"build", "own.nsi"}, recorder);
    Expect(warned, 0);
    // The warning still goes to stderr during a successful build, where the progress on stdout
    // does not hide it.
    EXPECT_TRUE(warned.err.starts_with("warning: Application Website: ")) << warned.err;
    EXPECT_TRUE(fs::exists(dir_.File("ran.txt")));
}

// What build refuses, check reports as an error: a project without files, without a
// name, or without a version (which would build 0.0.0.0 and list "Demo " as installed).
TEST_F(CliProgramTest, CheckFailsWhereBuildWouldRefuse) {
    const CliRun empty = Cli({"check", "empty.nsi"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.out.starts_with("error: Application Name: No application name is given"))
        << empty.out;
    // The installed name is the application's name, a blank and the version. With both empty only
    // the blank is left, hence the quoted " "; for own.nsi below it is "Demo ".
    EXPECT_NE(empty.out.find("\nerror: Application Version: No version is given, so the "
                             "installer would carry the version 0.0.0.0 and be listed among the "
                             "installed programs as \" \". Type the version, such as 1.0.\n"),
              std::string::npos)
        << empty.out;
    EXPECT_NE(empty.out.find("\nerror: file list: You have not entered enough information: the "
                             "project needs at least one file. Add the files the installer is "
                             "to install.\n"),
              std::string::npos)
        << empty.out;
    // The three errors are the missing name, version and files. The summary counts warnings
    // separately, and the errors alone decide the exit code.
    EXPECT_TRUE(empty.out.ends_with("\nempty.nsi: 3 errors, 1 warning\n")) << empty.out;

    Expect(Cli({"set", "own.nsi", "Application Version="}), 0);
    const CliRun versionless = Cli({"check", "own.nsi"});
    EXPECT_EQ(versionless.exitCode, 1);
    // The whole output is compared here: with name, website and file in place, the missing version
    // must be the only thing told.
    EXPECT_EQ(versionless.out,
              "error: Application Version: No version is given, so the installer would carry "
              "the version 0.0.0.0 and be listed among the installed programs as \"Demo \". "
              "Type the version, such as 1.0.\nown.nsi: 1 error\n");
    // This PATH holds no makensis. The code is 1 and not 127, so the project is checked before the
    // compiler is looked for.
    const CliRun refused = Cli({"build", "own.nsi"}, dir_.File("nobin"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.starts_with(versionless.out.substr(0, versionless.out.find('\n'))))
        << refused.err;
}

// A terminal gives a CJK character two columns and a combining accent none: the columns
// of show line up by that, not by the count of characters.
TEST_F(CliProgramTest, ShowAlignsColumnsByDisplayWidth) {
    // Three characters of two columns each and ".exe" with four make the 10.
    const std::string wide = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.exe"; // 3 CJK: 10 columns
    // The accent is a character of its own that takes no column: four letters and ".txt" make 8,
    // although the name is 10 bytes long.
    const std::string accented = "cafe\xCC\x81.txt";                     // e + U+0301: 8
    dir_.Write(wide, "MZ");
    dir_.Write(accented, "text");
    Expect(Cli({"add", "own.nsi", wide, accented}), 0);
    const CliRun run = Cli({"show", "own.nsi"});
    Expect(run, 0);
    // Leaves out the setup table before the file list. The line break in the search makes sure
    // that "File" is found at the start of a line.
    const std::string files = run.out.substr(run.out.find("\nFile") + 1);
    const std::string folder = dir_.Path() + "/";
    // The folder is the same in all three rows, so only the names decide: 10 columns for the
    // widest.
    const size_t column = folder.size() + 10 + 2; // the widest name, then two blanks
    // After app.exe, 7 columns wide, come 12 - 7 = 5 blanks, after the accented name 12 - 8 = 4,
    // and after the widest name two. The eight blanks that follow in each row are the empty Folder
    // cell: the 6 letters of its heading and two more.
    EXPECT_EQ(files, "File" + std::string(column - 4, ' ') + "Folder  Shortcut  Uninstall\n" +
                         folder + "app.exe" + std::string(column - folder.size() - 7, ' ') +
                         std::string(8, ' ') + "yes       yes\n" + folder + wide + "  " +
                         std::string(8, ' ') + "yes       yes\n" + folder + accented +
                         std::string(column - folder.size() - 8, ' ') + std::string(8, ' ') +
                         "yes       yes\n");
}

// Each command answers --help on stdout with code 0, even though its FILE is missing, so the help
// has to be recognised before the arguments are checked. A new command must be added to this list.
TEST_F(CliProgramTest, EveryCommandHasHelpAndTheProgramAVersion) {
    for (const char* command : {"new", "show", "set", "add", "remove", "check", "build"}) {
        const CliRun run = Cli({command, "--help"});
        Expect(run, 0);
        EXPECT_TRUE(run.out.starts_with(std::string("Usage: quarix-cli ") + command + " FILE"))
            << run.out;
        EXPECT_EQ(run.err, "");
        // "help show" and "show --help" must give the same text.
        EXPECT_EQ(Cli({"help", command}).out, run.out);
    }
    const CliRun help = Cli({"--help"});
    Expect(help, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
    const CliRun version = Cli({"--version"});
    Expect(version, 0);
    // Only the leading 1 is fixed, so a later minor version does not break the test.
    EXPECT_TRUE(version.out.starts_with("quarix-cli 1.")) << version.out;
}

// A release job: a new project, its values, its files, the installer, then the project
// read back as JSON.
// A tree below "tree" in the test's folder, added to a project of Demo 1.0:
// the rows it adds and what it tells, "DIR" standing for the test's folder.
struct FolderAddCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others.
    const char* name;
    // Builds the tree, and is called before the project is created.
    std::function<void(const TempDir&)> make;
    std::string project; // in the tree or beside it
    Words options;
    std::string out;
    // Stderr is compared as a whole, so a case must list its notes in the order they are printed.
    std::string err;
};

// Creates the missing folders above the file. The file's own path serves as its content, so no two
// files of a tree are alike.
void MakeTreeFile(const TempDir& dir, const std::string& relative) {
    fs::create_directories(fs::path(dir.File(relative)).parent_path());
    dir.Write(relative, relative);
}

// Nine folders, each with one file and a link to every other one.
void MakeMesh(const TempDir& dir) {
    // Each folder holds 8 links, 72 in all, so from any folder every other can be reached at each
    // step. Even without visiting a folder twice on one path there are 986,409 paths, each ending
    // at a file; a walk that does not remember the real folders it has seen would not end in
    // reasonable time.
    const std::string names = "123456789";
    for (const char i : names) {
        MakeTreeFile(dir, std::string("tree/d") + i + "/f.txt");
        for (const char j : names) {
            // A folder gets no link to itself; longer circles such as d1 to d2 and back exist in
            // plenty.
            if (i != j) {
                fs::create_symlink(std::string("../d") + j,
                                   dir.File(std::string("tree/d") + i + "/to" + j));
            }
        }
    }
}

// A file, an empty subfolder, a pipe, a link out, and the project's own files.
void MakeMixedTree(const TempDir& dir) {
    MakeTreeFile(dir, "tree/bin/app.exe");
    // The name that the installer of a project "Demo" with version "1.0" gets by default, so add
    // must take it for the project's own product.
    MakeTreeFile(dir, "tree/Demo 1.0 Setup.exe");
    MakeTreeFile(dir, "outside/o.txt");
    // Neither folder holds a file. The expected note names only the upper one and counts it once.
    fs::create_directories(dir.File("tree/empty/inner"));
    // Opening a pipe for reading waits until somebody writes to it, so add has to recognise it by
    // its type; a program that tried to read it would hang here.
    ASSERT_EQ(::mkfifo(dir.File("tree/pipe").c_str(), 0600), 0);
    // The target is relative to the link's own folder, so it leads out of "tree" to the folder
    // beside it.
    fs::create_symlink("../outside", dir.File("tree/out"));
}

void MakeSystemLink(const TempDir& dir) {
    MakeTreeFile(dir, "tree/a.txt");
    // /sys holds files made by the kernel, with links that run in circles, so even --follow-links
    // must stop at this link and report it.
    fs::create_symlink("/sys/class", dir.File("tree/sys"));
}

// Each tree is used twice, without and with --follow-links, so a pair shows what the option
// changes. The mesh gives 9 files both times, as each real folder counts once. The mixed tree goes
// from 1 file to 2, because o.txt comes in through the link. The link to /sys adds nothing either
// way; only the note differs.
const FolderAddCase kFolderAdds[] = {
    {"Mesh", MakeMesh, "p.nsi", {}, "Added 9 files; the project lists 9.\n", ""},
    {"MeshFollowingLinks",
     MakeMesh,
     "p.nsi",
     {"--follow-links"},
     "Added 9 files; the project lists 9.\n",
     ""},
    {"Mixed",
     MakeMixedTree,
     "tree/p.nsi",
     {},
     "Added 1 file; the project lists 1.\n",
     "Note: 1 folder holds no files, so nothing of it is added:\n  DIR/tree/empty\n"
     "Note: 1 special file was skipped (a device, pipe or socket, or a file of /proc or "
     "/sys):\n  DIR/tree/pipe\n"
     "Note: 1 link to a folder outside the added one was not followed (--follow-links "
     "follows it):\n  DIR/tree/out\n"
     "Note: 2 files are the project's own script or installer and are never added:\n"
     "  DIR/tree/Demo 1.0 Setup.exe\n  DIR/tree/p.nsi\n"},
    {"MixedFollowingLinks",
     MakeMixedTree,
     "tree/p.nsi",
     {"--follow-links"},
     "Added 2 files; the project lists 2.\n",
     "Note: 1 folder holds no files, so nothing of it is added:\n  DIR/tree/empty\n"
     "Note: 1 special file was skipped (a device, pipe or socket, or a file of /proc or "
     "/sys):\n  DIR/tree/pipe\n"
     "Note: 2 files are the project's own script or installer and are never added:\n"
     "  DIR/tree/Demo 1.0 Setup.exe\n  DIR/tree/p.nsi\n"},
    {"ALinkToSys",
     MakeSystemLink,
     "p.nsi",
     {},
     "Added 1 file; the project lists 1.\n",
     "Note: 1 link to a folder outside the added one was not followed (--follow-links "
     "follows it):\n  DIR/tree/sys\n"},
    {"ALinkToSysFollowed",
     MakeSystemLink,
     "p.nsi",
     {"--follow-links"},
     "Added 1 file; the project lists 1.\n",
     "Note: 1 special file was skipped (a device, pipe or socket, or a file of /proc or "
     "/sys):\n  DIR/tree/sys\n"},
};

// GoogleTest finds this function by its name and argument type and prints the case's name with it;
// otherwise it would show the bytes of the structure.
void PrintTo(const FolderAddCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the folder and the helpers from the fixture and adds the parameter, so each case gets a
// new folder of its own.
class CliFolderAddTest : public CliProgramTest,
                         public ::testing::WithParamInterface<FolderAddCase> {};

TEST_P(CliFolderAddTest, AddsEachRealFolderOnceAndTellsWhatItPassedOver) {
    const FolderAddCase& c = GetParam();
    // The tree comes first, since one project is saved inside it and new does not create a missing
    // folder.
    c.make(dir_);
    Expect(Cli({"new", c.project}), 0);
    // Name and version decide what the project's installer is called, and with it which file of
    // the mixed tree is left out.
    Expect(Cli({"set", c.project, "Application Name=Demo", "Application Version=1.0"}), 0);
    Words words{"add", c.project, "tree"};
    words.insert(words.end(), c.options.begin(), c.options.end());

    const CliRun run = Cli(words);

    Expect(run, 0);
    EXPECT_EQ(run.out, c.out);
    std::string err = c.err;
    // Puts the real folder in place of each "DIR", which the table cannot know when it is written.
    for (size_t at = err.find("DIR"); at != std::string::npos; at = err.find("DIR", at)) {
        err.replace(at, 3, dir_.Path());
    }
    EXPECT_EQ(run.err, err);
}

// A case appears under a name such as
// Trees/CliFolderAddTest.AddsEachRealFolderOnceAndTellsWhatItPassedOver/Mesh, which can be used to
// run it alone.
INSTANTIATE_TEST_SUITE_P(Trees, CliFolderAddTest, ::testing::ValuesIn(kFolderAdds),
                         [](const ::testing::TestParamInfo<FolderAddCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Runs the whole way with the real compiler, from an empty project to the finished installer, and
// then compares the project as JSON. Everything before the build step shapes the list compared at
// the end, so a change to any add or set here needs a matching change there.
TEST_F(CliProgramTest, TheReleasePipeline) {
    const std::string nsisDir = FindNsisDir();
    // Skipped, not failed, on a machine without NSIS; the other tests of the build use fake
    // compilers and still run.
    if (nsisDir.empty()) {
        GTEST_SKIP() << "makensis is not installed (Debian package nsis)";
    }
    dir_.Write("plugin.dll", "MZ library");
    dir_.Write("app.pdb", "symbols");
    Expect(Cli({"new", "release.nsi"}), 0);
    // Labels are matched without regard to case and to blanks around them. The website holds a
    // second "=", so the split has to be made at the first one.
    Expect(Cli({"set", "release.nsi", "Application Name=Demo App", "application version=2.1.0",
                " Application Publisher =Example Soft",
                "Application Website=https://example.org/demo?a=b"}),
           0);
    const CliRun added = Cli({"add", "release.nsi", "app.exe", "readme.txt", "settings.ini"});
    Expect(added, 0);
    EXPECT_EQ(added.out, "Added 3 files; the project lists 3.\n");
    // The two ways of giving an option its value, after a blank and after "=", in one command.
    // Both options apply to each file named, which is why plugin.dll appears below with a shortcut
    // and without uninstall.
    Expect(Cli({"add", "release.nsi", "plugin.dll", "app.pdb", "--folder", "plugins", "--shortcut",
                "yes", "--uninstall=no"}),
           0);
    // A folder brings its files with their subfolders as destinations.
    fs::create_directories(dir_.File("lib/platforms"));
    fs::create_directories(dir_.File("lib/styles"));
    dir_.Write("lib/platforms/qwindows.dll", "MZ");
    dir_.Write("lib/styles/qstyle.dll", "MZ");
    // The added folder's own name is not part of the destination: lib/platforms/qwindows.dll goes
    // to "platforms".
    Expect(Cli({"add", "release.nsi", "lib"}), 0);
    const CliRun removed = Cli({"remove", "release.nsi", "*.pdb"});
    Expect(removed, 0);
    // Three files, two for "plugins" and two from "lib" make 7; the pattern takes out app.pdb,
    // which leaves 6.
    EXPECT_EQ(removed.out, "Removed 1 file; the project lists 6.\n");

    const CliRun build = Cli({"build", "release.nsi"});
    Expect(build, 0);
    // The default name is the application's name, a blank, the version and " Setup.exe".
    const std::string installer = dir_.File("Demo App 2.1.0 Setup.exe");
    // makensis's own output streams through.
    EXPECT_NE(build.out.find("Output: \"Demo App 2.1.0 Setup.exe\""), std::string::npos)
        << build.out;
    // The program's own line comes last, after all that makensis printed, so a release job can
    // take the path from the final line.
    EXPECT_TRUE(build.out.ends_with("Installer created: " + installer + "\n")) << build.out;
    EXPECT_TRUE(fs::is_regular_file(installer));

    const CliRun show = Cli({"show", "release.nsi", "--json"});
    Expect(show, 0);
    // The paths as the user named them, made absolute; the flags as set.
    const std::string expected = R"json({
  "file": "release.nsi",
  "createdByQuarix": true,
  "setup": {
    "Application Name": "Demo App",
    "Application Version": "2.1.0",
    "Application Publisher": "Example Soft",
    "Application Website": "https://example.org/demo?a=b",
    "Installation License": "(none)",
    "Installation Graphics": "(default)",
    "Installation Path": "(default)",
    "Installer Architecture": "32-bit",
    "Install For": "All users",
    "Main Program": "(none)",
    "Desktop Shortcut": "no",
    "Run After Install": "no",
    "Compression": "zlib",
    "Installer File": "(default)",
    "Languages": "English",
    "Custom Code": "(none)"
  },
  "files": [
    {"path": "DIR/app.exe", "folder": "", "shortcut": true, "uninstall": true},
    {"path": "DIR/readme.txt", "folder": "", "shortcut": true, "uninstall": true},
    {"path": "DIR/settings.ini", "folder": "", "shortcut": false, "uninstall": false},
    {"path": "DIR/plugin.dll", "folder": "plugins", "shortcut": true, "uninstall": false},
    {"path": "DIR/lib/platforms/qwindows.dll", "folder": "platforms", "shortcut": false, "uninstall": true},
    {"path": "DIR/lib/styles/qstyle.dll", "folder": "styles", "shortcut": false, "uninstall": true}
  ]
}
)json";
    // The expected text uses "DIR" for the test's folder, as the paths in the project are
    // absolute.
    std::string withDir = expected;
    for (size_t at = withDir.find("DIR"); at != std::string::npos; at = withDir.find("DIR", at)) {
        withDir.replace(at, 3, dir_.Path());
    }
    // Compared as a whole, so the order of keys and rows, the indentation and the last line break
    // are all fixed for those who read it by program.
    EXPECT_EQ(show.out, withDir);
}

// A project saved before its installer's name was a row keeps building the file its
// release job uploads; choosing "(default)" gives the name of today.
TEST_F(CliProgramTest, AnEarlierProjectKeepsItsInstallerNameUntilTheRowChangesIt) {
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        GTEST_SKIP() << "makensis is not installed (Debian package nsis)";
    }
    dir_.Write("app.exe", "MZ program");
    // The empty project as the layout before the row wrote it: the name in the OutFile line.
    dir_.Write("p.nsi", ReadBytes(std::string(QUARIX_SOURCE_DIR) +
                                  "/tests/script/golden/second-layout/empty-project.nsi"));
    // Makes sure that the stored project still has the older OutFile line; with today's line the
    // rest of the test would pass through without proving anything about earlier projects.
    ASSERT_NE(ReadBytes(dir_.File("p.nsi"))
                  .find("OutFile \"${APPLICATION_NAME}${APPLICATION_VERSION}.exe\""),
              std::string::npos);
    // set and add each write the script anew, so the older installer name has to survive being
    // read and saved several times before the build.
    Expect(Cli({"set", "p.nsi", "Application Name=Demo"}), 0);
    Expect(Cli({"add", "p.nsi", "app.exe"}), 0);

    Expect(Cli({"set", "p.nsi", "Application Version=2.1"}), 0);
    Expect(Cli({"build", "p.nsi"}), 0);
    // The older form joins name and version without a blank: "Demo" and "2.1" give Demo2.1.exe.
    // The version was set after the import, so the name still follows the values and is not
    // frozen.
    EXPECT_TRUE(fs::is_regular_file(dir_.File("Demo2.1.exe")));

    // Setting the row, even to what it seems to stand for anyway, is what gives up the older name.
    Expect(Cli({"set", "p.nsi", "Installer File=(default)"}), 0);
    Expect(Cli({"build", "p.nsi"}), 0);
    // The same values now give today's form, with blanks and "Setup". The project itself was
    // otherwise left alone between the two builds.
    EXPECT_TRUE(fs::is_regular_file(dir_.File("Demo 2.1 Setup.exe")));
}

} // namespace
} // namespace quarix::testing
