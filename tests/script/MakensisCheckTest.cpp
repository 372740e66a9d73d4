// Every error the project check names, compiled by the real makensis without the check:
// the compile fails, makensis crashes, or the installer comes out wrong in the way the
// check says. So the check never stops a compile that would have gone right, and no
// such failure goes unnamed. The projects name real files in a temporary folder and
// use the shipped graphics.ini, with two extra themes that are broken on purpose.

#include "model/Startup.h"
#include "platform/FileIo.h"
#include "platform/NsisLocation.h"
#include "script/ProjectCheck.h"
#include "tests/e2e/RunProgram.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"
#include "versioninfo/FileVersionInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace quarix::testing {
namespace {

// Builds a small project in a temporary folder, asks CheckProject about it, then generates its
// script and runs the installed makensis on it, whatever the check said. A CrossCase spoils one
// fresh ProjectOnDisk through its change function; the check has to report an error, and the
// case's Outcome then looks for the expected damage in the Compile. The plain tests at the end go
// the other way: an empty problem list has to be followed by exit code 0 and no warning. Every
// test skips itself when no NSIS folder is found.
constexpr std::string_view kIcon{"\0\0\1\0icon", 8};

// What makensis made of a script: its run at -V4, which lists every command as it
// compiles it, and the version of the installer when there is one.
struct Compile {
    // Holds the exit code, the signal and the listing; the helpers below work from this text
    // alone.
    RunResult run;
    // Full path of the installer, or empty when the listing has no Output line.
    std::string installer;
    // Read from the finished installer, so it stays empty when no such file was written.
    std::string productVersion;

    // An ordinary refusal: a positive exit code and no signal. A crash therefore does not pass for
    // a failed compile; a case that takes either uses FailsOrCrashes.
    bool Failed() const { return run.exitCode > 0 && run.signal == 0; }
    bool Crashed() const { return run.signal != 0; }

    // The lines of the -V4 listing that start with `command`.
    std::vector<std::string> Listed(std::string_view command) const {
        std::vector<std::string> lines;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);) {
            // The command has to start the line, and the whole line is kept with its prefix, which
            // callers cut off themselves.
            if (line.starts_with(command)) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Two File commands that write to the same place: the output folder they follow
    // and the file name, in Windows letter case.
    bool InstallsTwiceToOnePlace() const {
        // Counts places over the whole listing. "SetOutPath: " is 12 characters and "File: \"" is
        // 7, so the name runs from position 7 to the next quote. The folder holds until the next
        // SetOutPath line and is kept just as listed, since it is only compared. With one folder
        // in force, README.TXT and readme.txt both end as the same lower-case place, and the
        // second one brings its count to 2.
        std::map<std::string, int> seen;
        std::string folder;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);) {
            if (line.starts_with("SetOutPath: ")) {
                folder = line.substr(12);
            } else if (line.starts_with("File: \"")) {
                std::string place = folder + "\\" + line.substr(7, line.find('"', 7) - 7);
                // Folder and name are lowered together, so Docs and docs also meet. The lambda
                // takes an unsigned char because tolower is undefined for the negative values a
                // plain char can have with bytes above 0x7F.
                std::transform(place.begin(), place.end(), place.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (++seen[place] > 1) {
                    return true;
                }
            }
        }
        return false;
    }

    // Compares the part of each line before "->", which is the link itself. Two links with one
    // name count as a clash even when they point to different programs. Unlike file places, links
    // are compared with their letter case kept.
    bool CreatesALinkTwice() const {
        std::map<std::string, int> seen;
        for (const std::string& line : Listed("CreateShortcut: ")) {
            if (++seen[line.substr(0, line.find("->"))] > 1) {
                return true;
            }
        }
        return false;
    }
};

// A project that passes the check until a case changes it, together with the real files it names.
// Each test makes its own, so changes and leftovers of one compile do not reach the next.
class ProjectOnDisk {
public:
    ProjectOnDisk() {
        // build/other serves twice: it holds the second file of the cases about equal names, and
        // it is itself the path in FolderAsFile.
        std::filesystem::create_directories(dir_.File("build/other"));
        std::filesystem::create_directories(dir_.File("program"));
        // The blank in the name takes the script's path and the installer's path through makensis
        // with a space in them. NameOfTheNsisFolder also looks for this name in the installer's
        // path.
        std::filesystem::create_directories(dir_.File("script folder"));
        const std::string brokenIcon = dir_.Write("program/plain-install.ico", "not an icon");
        // kIcon is eight bytes with its length given, since a view made from the literal alone
        // would stop at the leading NUL and be empty.
        dir_.Write("program/plain-uninstall.ico", kIcon);
        const std::string shipped = ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/graphics.ini");
        // Each added theme has one thing wrong. "text icon" has pictures from NSIS and an icon
        // file that holds plain text; "missing header" names a header picture that is not there.
        // The line break in front of the first section keeps it off the last line of the shipped
        // file, even if that line has no end of its own.
        dir_.Write("program/graphics.ini",
                   shipped +
                       "\n[text icon]\nwizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\nsis.bmp"
                       "\nheader=${NSISDIR}\\Contrib\\Graphics\\Header\\nsis.bmp\nicon=" +
                       brokenIcon +
                       "\n[missing header]\n"
                       "wizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\nsis.bmp\n"
                       "header=${NSISDIR}\\Contrib\\Graphics\\Header\\no-such.bmp\n"
                       "icon=${NSISDIR}\\Contrib\\Graphics\\Icons\\modern-install.ico\n");
        // Comes after the writes above, because the startup data is loaded for a program path in
        // the folder where graphics.ini was just put.
        startup = LoadStartupData(dir_.File("program/quarix"), FindNsisDir());

        // The cases rely on this order: files[0] is demo.exe and files[1] is readme.txt, the row
        // they usually replace or copy.
        project = DemoProject({Row(File("build/demo.exe"), "yes", "yes"),
                               Row(File("build/readme.txt"), "no", "yes")});
        // NamesTheCheckPassesReachTheInstallerAsTyped expects this 1.2 after the display name, so
        // a change here has to be made there too.
        project.setup.Write("Application Version", "1.2");
        project.setup.Write("Application Website", "https://example.org/");
    }

    // Really creates the file and returns its path, so a row or setting that uses it names
    // something that exists.
    std::string File(const std::string& relative) const { return dir_.Write(relative, "data\n"); }
    std::string FileOf(const std::string& relative, std::string_view bytes) const {
        return dir_.Write(relative, bytes);
    }
    // Only forms the path and writes nothing. MissingFile and MissingLicense use it to name a file
    // that is not there.
    std::string Path(const std::string& relative) const { return dir_.File(relative); }
    std::string ScriptFolder() const { return dir_.File("script folder"); }

    // Writes setup.nsi from the project as it stands and runs makensis on it. The check is not
    // consulted, so a project with errors is compiled all the same, which is what lets the cases
    // see the damage.
    Compile GenerateAndCompile() const {
        const std::string script = dir_.File("script folder/setup.nsi");
        ScriptLines lines;
        CreateScript(project, startup, lines);
        lines.WriteToFile(script);
        Compile compile;
        compile.run = RunProgram({startup.NsisDir + "/makensis", {"-V4", script}, {}}, {},
                                 std::chrono::seconds(120));
        // makensis names the installer relative to the script's folder, where it works.
        for (const std::string& line : compile.Listed("Output: \"")) {
            // The prefix is 9 characters and the closing quote 1 more, hence size minus 10: from
            // Output: "Demo.exe", 18 characters long, the 8 of Demo.exe remain. An absolute path
            // in the listing replaces the script folder when the two are joined, so an installer
            // placed elsewhere is still found.
            compile.installer =
                (std::filesystem::path(ScriptFolder()) / line.substr(9, line.size() - 10)).string();
        }
        // A refused compile may leave no installer to read. The version then stays empty, which
        // matches none of the versions the tests expect.
        if (!compile.installer.empty() && RegularFileExists(compile.installer)) {
            compile.productVersion = FileVersionInfo(compile.installer).FixedVersionText();
        }
        return compile;
    }

    StartupData startup;
    // Changed in place by the cases. The check and the generator both read this same object, so
    // they judge the same values.
    Project project;

private:
    // Made before the constructor's body runs, which needs it for every path, and removed together
    // with the object, so a Compile's installer path is of use only while its ProjectOnDisk lives.
    TempDir dir_;
};

// What makensis does with an error case.
struct Outcome {
    // Completes the sentence "expected: ..." in the failure message.
    const char* says; // what goes wrong, for the failure message
    // A std::function, so that an outcome can carry the version, line or character it looks for.
    std::function<bool(const Compile&)> happened;
};

Outcome Fails() {
    return {"the compile fails", [](const Compile& c) { return c.Failed(); }};
}
Outcome Crashes() {
    return {"makensis crashes", [](const Compile& c) { return c.Crashed(); }};
}
// The compile has to succeed, with the wrong number in the file. The lambda keeps the pointer and
// not the text, so pass a string literal, which is still there when the test runs later.
Outcome InstallerVersion(const char* version) {
    return {"the installer carries another version", [version](const Compile& c) {
                return c.run.exitCode == 0 && c.productVersion == version;
            }};
}
// Searches the whole output for a piece of text, not for a full line. Where the end matters, the
// text carries its own line break: "Uninstall\\$0\n" does not match a key that goes on after $0.
Outcome Listing(const char* line) {
    return {"the installer does what the listing shows", [line](const Compile& c) {
                return c.run.exitCode == 0 && c.run.output.find(line) != std::string::npos;
            }};
}
// Looks at the last part of the path only, so a character in the temporary folder's name cannot
// satisfy the case. With no installer the name is empty and the outcome has not happened.
Outcome InstallerNameHolds(char forbidden) {
    return {"the installer's file name holds a character Windows refuses",
            [forbidden](const Compile& c) {
                return c.run.exitCode == 0 &&
                       std::filesystem::path(c.installer).filename().string().find(forbidden) !=
                           std::string::npos;
            }};
}

Outcome FailsOrCrashes() {
    return {"the compile fails or makensis crashes",
            [](const Compile& c) { return c.Failed() || c.Crashed(); }};
}

// The file a row names, with the name given, in the build folder.
void ListFileNamed(ProjectOnDisk& p, const std::string& name, const char* folder = "") {
    // The file is created under its odd name first, so what goes wrong comes from the name and not
    // from a missing file.
    p.project.files.push_back(Row(p.File("build/other/" + name), "no", "yes", folder));
}

// One way to spoil the project, and what makensis is then seen to do. change gets the finished
// ProjectOnDisk, so it can both edit the values and add files to the folder.
struct CrossCase {
    const char* name;
    std::function<void(ProjectOnDisk&)> change;
    Outcome outcome;
};

// Without this GoogleTest would print the bytes of the two std::function members for each case.
void PrintTo(const CrossCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes a std::string, so that NulInPublisher can hand over all eight bytes of "Ex\0ample"; a C
// string would end after "Ex".
void Set(ProjectOnDisk& p, const char* label, std::string value) {
    p.project.setup.Write(label, value);
}

class MakensisCheckTest : public ::testing::TestWithParam<CrossCase> {
protected:
    // A skip in SetUp keeps the test's body from running, so no ProjectOnDisk is built and no
    // program is started without an NSIS folder.
    void SetUp() override {
        if (FindNsisDir().empty()) {
            GTEST_SKIP() << "makensis not found";
        }
    }
};

TEST_P(MakensisCheckTest, TheCheckNamesWhatMakensisGetsWrong) {
    const CrossCase& c = GetParam();
    ProjectOnDisk disk;
    c.change(disk);

    // The check runs while the script folder is still empty; the script and the installer are
    // written there only by the compile below.
    const std::vector<Problem> problems =
        CheckProject(disk.project, disk.startup, disk.ScriptFolder());
    // An expectation and not an assertion, so the compile still runs and a failure shows both what
    // the check said and what makensis did.
    EXPECT_TRUE(HasErrors(problems)) << "the check lets it pass";

    const Compile compile = disk.GenerateAndCompile();
    // Shows at most the last 3000 characters of the listing, where makensis reports its error: of
    // 5000 characters, those from 2000 on. Shorter output is shown whole.
    EXPECT_TRUE(c.outcome.happened(compile))
        << "expected: " << c.outcome.says << "\nexit " << compile.run.exitCode << ", signal "
        << compile.run.signal << ", version " << compile.productVersion << "\n"
        << compile.run.output.substr(
               compile.run.output.size() > 3000 ? compile.run.output.size() - 3000 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorCases, MakensisCheckTest,
    ::testing::Values(
        CrossCase{"QuoteInName", [](ProjectOnDisk& p) { Set(p, "Application Name", "De\"mo"); },
                  Fails()},
        CrossCase{"QuoteInPublisher",
                  [](ProjectOnDisk& p) { Set(p, "Application Publisher", "The \"Best\""); },
                  Fails()},
        CrossCase{"QuoteInWebSite",
                  [](ProjectOnDisk& p) { Set(p, "Application Website", "https://a\"b/"); },
                  Fails()},
        CrossCase{"QuoteInPath",
                  [](ProjectOnDisk& p) { Set(p, "Installation Path", "$PROGRAMFILES\\\"x"); },
                  Fails()},
        CrossCase{
            "QuoteInLicense",
            [](ProjectOnDisk& p) { Set(p, "Installation License", p.File("build/lic\"ense.txt")); },
            Fails()},
        CrossCase{"LineFeedInPublisher",
                  [](ProjectOnDisk& p) { Set(p, "Application Publisher", "Example\nSoft"); },
                  Fails()},
        CrossCase{"CarriageReturnInWebSite",
                  [](ProjectOnDisk& p) { Set(p, "Application Website", "https://a/\rb"); },
                  Fails()},
        CrossCase{
            "NulInPublisher",
            [](ProjectOnDisk& p) { Set(p, "Application Publisher", std::string("Ex\0ample", 8)); },
            Fails()},
        CrossCase{
            "QuoteInFilePath",
            [](ProjectOnDisk& p) { p.project.files[1].path = p.File("build/say \"hi\".txt"); },
            Fails()},
        CrossCase{
            "LineFeedInFilePath",
            [](ProjectOnDisk& p) { p.project.files[1].path = p.File("build/two\nlines.txt"); },
            Fails()},
        CrossCase{"VersionPartWithABlank",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "1.0 beta"); }, Fails()},
        CrossCase{"VersionPartAbove65535",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "70000.1.2.3"); },
                  InstallerVersion("4464.1.2.3")},
        CrossCase{"VersionPartWithLetters",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "1.2.3-beta"); },
                  InstallerVersion("1.2.0.0")},
        CrossCase{"VersionOfLetters",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "abc"); },
                  InstallerVersion("0.0.0.0")},
        CrossCase{"VersionOfFiveParts",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "1.2.3.4.5"); },
                  InstallerVersion("1.2.3.4")},
        CrossCase{"VersionWithAnEmptyPart",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "1..3"); },
                  InstallerVersion("1.0.3.0")},
        CrossCase{"VersionWithCapitalV",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "V1.2"); },
                  InstallerVersion("0.2.0.0")},
        CrossCase{"NegativeVersionPart",
                  [](ProjectOnDisk& p) { Set(p, "Application Version", "1.-2"); },
                  InstallerVersion("1.65534.0.0")},
        CrossCase{"IconThatIsNoIcon",
                  [](ProjectOnDisk& p) { Set(p, "Installation Graphics", "text icon"); },
                  Crashes()},
        CrossCase{"ThemeThatGraphicsIniDoesNotName",
                  [](ProjectOnDisk& p) { Set(p, "Installation Graphics", "typed in"); }, Fails()},
        CrossCase{"ThemePictureMissing",
                  [](ProjectOnDisk& p) { Set(p, "Installation Graphics", "missing header"); },
                  Fails()},
        CrossCase{"MissingFile",
                  [](ProjectOnDisk& p) { p.project.files[1].path = p.Path("build/gone.txt"); },
                  Fails()},
        CrossCase{"FolderAsFile",
                  [](ProjectOnDisk& p) { p.project.files[1].path = p.Path("build/other"); },
                  Fails()},
        CrossCase{"SameFileTwice",
                  [](ProjectOnDisk& p) { p.project.files.push_back(p.project.files[1]); },
                  Outcome{"two files go to one place",
                          [](const Compile& c) { return c.InstallsTwiceToOnePlace(); }}},
        CrossCase{"SameNameFromAnotherFolder",
                  [](ProjectOnDisk& p) {
                      // Neither row gives an install folder, so the two source folders do not keep
                      // the files apart once installed.
                      p.project.files.push_back(Row(p.File("build/other/readme.txt"), "no", "no"));
                  },
                  Outcome{"two files go to one place",
                          [](const Compile& c) { return c.InstallsTwiceToOnePlace(); }}},
        CrossCase{"SameNameInAnotherLetterCase",
                  [](ProjectOnDisk& p) {
                      // Differs from the first readme.txt in letter case only, which is no
                      // difference on Windows.
                      p.project.files.push_back(Row(p.File("build/other/README.TXT"), "no", "no"));
                  },
                  Outcome{"two files go to one place",
                          [](const Compile& c) { return c.InstallsTwiceToOnePlace(); }}},
        CrossCase{"SameFolderInAnotherLetterCase",
                  [](ProjectOnDisk& p) {
                      // Here the file names are equal and the folders differ only in case, so the
                      // clash is found only if the folder is compared without case as well.
                      p.project.files[1].folder = "Docs";
                      p.project.files.push_back(
                          Row(p.File("build/other/readme.txt"), "no", "no", "docs"));
                  },
                  Outcome{"two files go to one place",
                          [](const Compile& c) { return c.InstallsTwiceToOnePlace(); }}},
        CrossCase{"LinksFromTwoFoldersWithOneName",
                  [](ProjectOnDisk& p) {
                      // The tools folder keeps the two programs apart, so this is no clash of
                      // files; only their links, both named after demo.exe, fall together.
                      p.project.files.push_back(
                          Row(p.File("build/other/demo.exe"), "yes", "no", "tools"));
                  },
                  Outcome{"two links with one name",
                          [](const Compile& c) { return c.CreatesALinkTwice(); }}},
        CrossCase{"LinkNamedAsTheUninstallersLink",
                  [](ProjectOnDisk& p) {
                      // The name has no extension, so the link made for this file is called just
                      // like the uninstaller's own link, "Uninstall " followed by the
                      // application's name.
                      p.project.files.push_back(Row(p.File("build/Uninstall Demo"), "yes", "no"));
                  },
                  Outcome{"two links with one name",
                          [](const Compile& c) { return c.CreatesALinkTwice(); }}},
        CrossCase{"LongName",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", std::string(10000, 'N')); },
                  Fails()},
        CrossCase{"NameWithSlash", [](ProjectOnDisk& p) { Set(p, "Application Name", "A/B"); },
                  Fails()},
        CrossCase{"NameWithBackslash", [](ProjectOnDisk& p) { Set(p, "Application Name", "A\\B"); },
                  Fails()},
        CrossCase{"NameWithColon",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "Demo: Pro"); },
                  InstallerNameHolds(':')},
        CrossCase{"NameWithStar", [](ProjectOnDisk& p) { Set(p, "Application Name", "A*"); },
                  InstallerNameHolds('*')},
        CrossCase{"NameWithQuestionMark",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "Why?"); },
                  InstallerNameHolds('?')},
        CrossCase{"NameWithAngleBrackets",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "<A>"); },
                  InstallerNameHolds('<')},
        CrossCase{"NameWithBar", [](ProjectOnDisk& p) { Set(p, "Application Name", "A|B"); },
                  InstallerNameHolds('|')},
        CrossCase{"NameWithTab", [](ProjectOnDisk& p) { Set(p, "Application Name", "A\tB"); },
                  InstallerNameHolds('\t')},
        // Windows drops a trailing dot or blank from a folder name.
        CrossCase{"NameEndingInADot",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "Demo Inc."); },
                  Listing("InstallDir: \"$PROGRAMFILES\\Demo Inc.\"")},
        CrossCase{"NameOfBlanks", [](ProjectOnDisk& p) { Set(p, "Application Name", "  "); },
                  Listing("InstallDir: \"$PROGRAMFILES\\  \"")},
        CrossCase{"MissingLicense",
                  [](ProjectOnDisk& p) { Set(p, "Installation License", p.Path("gone.txt")); },
                  Fails()},
        CrossCase{"LicenseOfRandomBytes",
                  [](ProjectOnDisk& p) {
                      // The seed is fixed and the standard lays down what mt19937 yields, so the
                      // same 2048 bytes come out in every run and on every platform. Taking the
                      // low byte directly avoids the distributions, whose results may differ
                      // between libraries.
                      std::mt19937 random(2048);
                      std::string bytes(2048, '\0');
                      for (char& byte : bytes) {
                          byte = static_cast<char>(random() & 0xFF);
                      }
                      Set(p, "Installation License", p.FileOf("build/license.bin", bytes));
                  },
                  Fails()},
        // File names Windows cannot hold, or makensis reads as something else.
        CrossCase{"FileNamedStar", [](ProjectOnDisk& p) { ListFileNamed(p, "*"); },
                  Listing("Delete: \"$INSTDIR\\*\"")},
        CrossCase{"FileNamedWithAColon", [](ProjectOnDisk& p) { ListFileNamed(p, "a:b.txt"); },
                  Listing("Delete: \"$INSTDIR\\b.txt\"")},
        CrossCase{"FileNamedWithABackslash",
                  [](ProjectOnDisk& p) { ListFileNamed(p, "back\\slash.txt"); }, Fails()},
        CrossCase{"FileNamedWithADefine",
                  [](ProjectOnDisk& p) { ListFileNamed(p, "${APPLICATION_NAME}.txt"); }, Fails()},
        CrossCase{"FileNamedForADevice", [](ProjectOnDisk& p) { ListFileNamed(p, "CON.txt"); },
                  Listing("Delete: \"$INSTDIR\\CON.txt\"")},
        CrossCase{"FileNameNotUtf8", [](ProjectOnDisk& p) { ListFileNamed(p, "caf\xE9.txt"); },
                  FailsOrCrashes()},
        CrossCase{"FileOverTwoGibibytes",
                  [](ProjectOnDisk& p) {
                      ListFileNamed(p, "big.dat");
                      // Stretches the row just added to 2^31 = 2147483648 bytes without writing
                      // them, which takes hardly any disk space where the file system keeps sparse
                      // files. The shift is done in uintmax_t because 1 << 31 does not fit a
                      // 32-bit int.
                      std::filesystem::resize_file(p.project.files.back().path,
                                                   std::uintmax_t{1} << 31);
                  },
                  Fails()},
        CrossCase{"FileNamedAsTheUninstaller",
                  [](ProjectOnDisk& p) { ListFileNamed(p, "uninstall.EXE"); },
                  Listing("File: \"uninstall.EXE\"")},
        // Values that would not show as typed.
        CrossCase{"NameOfARegister", [](ProjectOnDisk& p) { Set(p, "Application Name", "$0"); },
                  Listing("DeleteRegKey: HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                          "Uninstall\\$0\n")},
        CrossCase{"NameOfTheNsisFolder",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "${NSISDIR}"); },
                  Outcome{"the installer goes outside the script's folder",
                          [](const Compile& c) {
                              // The define turns into the absolute path of the NSIS folder, so
                              // joining it to the script folder drops the latter, and "script
                              // folder" is missing from the result.
                              return c.run.exitCode == 0 &&
                                     c.installer.find("script folder") == std::string::npos;
                          }}},
        CrossCase{"NameOfALanguageString",
                  [](ProjectOnDisk& p) { Set(p, "Application Name", "$(^Name)"); },
                  Listing("Uninstall\\$(^Name)")},
        CrossCase{"PublisherNotUtf8",
                  [](ProjectOnDisk& p) { Set(p, "Application Publisher", "Caf\xE9"); }, Fails()},
        CrossCase{"VerticalTabInPublisher",
                  [](ProjectOnDisk& p) { Set(p, "Application Publisher", "A\vB"); }, Fails()},
        CrossCase{"FormFeedInWebSite",
                  [](ProjectOnDisk& p) { Set(p, "Application Website", "https://a/\fb"); },
                  Fails()},
        CrossCase{"PublisherOverALine",
                  [](ProjectOnDisk& p) { Set(p, "Application Publisher", std::string(17000, 'P')); },
                  Fails()},
        CrossCase{"InstallPathOfWindows",
                  [](ProjectOnDisk& p) { Set(p, "Installation Path", "$WINDIR"); },
                  Listing("InstallDir: \"$WINDIR\"")},
        CrossCase{"InstallPathOfADriveRoot",
                  [](ProjectOnDisk& p) { Set(p, "Installation Path", "C:\\"); },
                  Listing("InstallDir: \"C:\\\"")},
        // The uninstaller deletes the Uninstall key of the whole machine.
        CrossCase{"EmptyName", [](ProjectOnDisk& p) { Set(p, "Application Name", ""); },
                  Listing("DeleteRegKey: HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                          "Uninstall\\\n")}),
    [](const ::testing::TestParamInfo<CrossCase>& param) { return std::string(param.param.name); });

// The other side: what the check lets pass compiles, with no warning from makensis, into
// the installer the values describe.
TEST(MakensisCheck, WhatTheCheckPassesCompilesAsMeant) {
    // These tests have no fixture, so each asks for NSIS itself; GTEST_SKIP returns from the test
    // at once.
    if (FindNsisDir().empty()) {
        GTEST_SKIP() << "makensis not found";
    }
    struct Passing {
        const char* version;
        const char* productVersion;
    };
    // Missing parts are filled with 0, a small leading v is dropped (the capital V is an error
    // case above), leading zeros go, so 07.08 is 7.8, and 65535 is the largest part that passes.
    for (const Passing& passing :
         {Passing{"1.2", "1.2.0.0"}, Passing{"v2.5.1.7", "2.5.1.7"}, Passing{"07.08", "7.8.0.0"},
          Passing{"65535.0.0.65535", "65535.0.0.65535"}}) {
        ProjectOnDisk disk;
        Set(disk, "Application Version", passing.version);
        Set(disk, "Application Name", "D\xC3\xA9mo & Co (x64)");
        Set(disk, "Application Publisher", "Cost $$100");
        Set(disk, "Installation License", disk.File("build/license.txt"));
        // One file name in two folders of the install.
        disk.project.files.push_back(Row(disk.File("build/other/readme.txt"), "no", "yes", "docs"));
        // Asks for an empty list, which is more than HasErrors being false: a milder problem would
        // fail the test too.
        EXPECT_TRUE(CheckProject(disk.project, disk.startup, disk.ScriptFolder()).empty())
            << passing.version;
        const Compile compile = disk.GenerateAndCompile();
        EXPECT_EQ(compile.run.exitCode, 0) << compile.run.output;
        EXPECT_EQ(compile.productVersion, passing.productVersion);
        // Searches the whole listing, paths and values included, so no file name or setting used
        // here may contain the word "warning".
        EXPECT_TRUE(compile.run.output.find("warning") == std::string::npos) << compile.run.output;
    }
}

// Every kind of license file the check passes builds its license page without a word
// from makensis: text and RTF, in UTF-8 with or without a mark, and in UTF-16.
TEST(MakensisCheck, LicensesTheCheckPassesCompile) {
    if (FindNsisDir().empty()) {
        GTEST_SKIP() << "makensis not found";
    }
    // The UTF-16 texts need their lengths because of the NUL in each character: 2 bytes of mark
    // and 5 characters of 2 bytes make 12, and 2 plus 3 times 2 make 8.
    const std::pair<const char*, std::string> licenses[] = {
        {"plain.txt", "Licensed to you.\r\nAs it stands.\r\n"},
        {"rich.rtf", "{\\rtf1\\ansi Licensed {\\b to you}.\\par}"},
        {"utf8.txt", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"marked.txt", "\xEF\xBB\xBF"
                       "Caf\xC3\xA9"},
        {"little.txt", std::string("\xFF\xFEL\0i\0c\0\r\0\n\0", 12)},
        {"big.txt", std::string("\xFE\xFF\0L\0i\0c", 8)},
    };
    for (const auto& [name, bytes] : licenses) {
        ProjectOnDisk disk;
        Set(disk, "Installation License", disk.FileOf(std::string("build/") + name, bytes));
        const std::vector<Problem> problems =
            CheckProject(disk.project, disk.startup, disk.ScriptFolder());
        // front() is safe to write here, although the list should be empty: the message is put
        // together only when the expectation fails, and then there is a first problem.
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.front().message;
        const Compile compile = disk.GenerateAndCompile();
        EXPECT_EQ(compile.run.exitCode, 0) << name << "\n" << compile.run.output;
        EXPECT_TRUE(compile.run.output.find("warning") == std::string::npos) << name << "\n"
                                                                             << compile.run.output;
    }
}

// A name the check passes reaches the installer's uninstall entry as typed: the -V4
// listing shows the run-time text, where "$$" is the installer's plain "$".
TEST(MakensisCheck, NamesTheCheckPassesReachTheInstallerAsTyped) {
    if (FindNsisDir().empty()) {
        GTEST_SKIP() << "makensis not found";
    }
    // "$$0" is the passing partner of the error case "$0": doubled, the dollar sign is text and
    // not the start of a register's name.
    for (const char* name : {"D\xC3\xA9mo & Co (x64)", "Pay$$Day", "50% off; a,b", "$$0",
                             "\xE6\x97\xA5\xE6\x9C\xAC {x} (y) [z]"}) {
        ProjectOnDisk disk;
        Set(disk, "Application Name", name);
        Set(disk, "Application Publisher", "Cost $$100");
        const std::vector<Problem> problems =
            CheckProject(disk.project, disk.startup, disk.ScriptFolder());
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.front().message;
        const Compile compile = disk.GenerateAndCompile();
        EXPECT_EQ(compile.run.exitCode, 0) << compile.run.output;
        EXPECT_TRUE(compile.run.output.find("warning") == std::string::npos) << compile.run.output;
        // The name appears twice, as the registry key and in the value followed by the version 1.2
        // that ProjectOnDisk sets. The line break at the end makes sure that nothing follows the
        // version.
        const std::string entry =
            "CurrentVersion\\Uninstall\\" + std::string(name) + "\\DisplayName=" + name + " 1.2\n";
        EXPECT_NE(compile.run.output.find(entry), std::string::npos) << name;
        // The quote ends the link's path and "->" leads to its target, so the name has to stand
        // complete right before .lnk.
        const std::string link = "Uninstall " + std::string(name) + ".lnk\"->";
        EXPECT_NE(compile.run.output.find(link), std::string::npos) << name;
    }
}

} // namespace
} // namespace quarix::testing
