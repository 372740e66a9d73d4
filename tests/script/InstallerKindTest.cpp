// The rows of the installer's kind: their scripts, byte for byte for the combinations
// that change the most lines, and their way back through the import.

#include "model/ClearAll.h"
#include "model/SetupLabels.h"
#include "model/Startup.h"
#include "script/Import.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace quarix::testing {
namespace {

const StartupData& Shipped() {
    static const StartupData startup =
        LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    return startup;
}

std::string GoldenPath(const std::string& name) {
    return std::string(QUARIX_SOURCE_DIR) + "/tests/script/golden/" + name;
}

// QUARIX_UPDATE_GOLDEN=1 writes the script over the golden file (review it with git diff).
void ExpectGolden(const std::string& text, const std::string& name) {
    const char* update = std::getenv("QUARIX_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(GoldenPath(name), std::ios::binary | std::ios::trunc) << text;
    }
    EXPECT_EQ(text, ReadBytes(GoldenPath(name))) << name;
}

// The reset project with a program in a folder, the program that users start, and a
// readme beside it.
Project AppProject() {
    Project project;
    ClearAll(project, Shipped());
    project.setup.Write(kAppNameLabel, "Demo App");
    project.setup.Write(kAppVersionLabel, "2.0");
    project.setup.Write(kAppPublisherLabel, "Example Soft");
    project.setup.Write(kAppWebSiteLabel, "https://example.org/");
    project.files = {Row("C:\\dist\\bin\\demo.exe", "yes", "yes", "bin"),
                     Row("C:\\dist\\bin\\helper.exe", "yes", "yes", "bin"),
                     Row("C:\\dist\\readme.txt", "yes", "yes")};
    return project;
}

std::string Script(const Project& project) {
    ScriptLines lines;
    CreateScript(project, Shipped(), lines);
    return lines.ToFileText();
}

Project Reopened(const Project& project) {
    ScriptLines lines;
    CreateScript(project, Shipped(), lines);
    Project opened;
    AnalyzeScript(lines, Shipped(), opened);
    return opened;
}

struct KindCase {
    const char* golden;
    std::vector<std::pair<std::string_view, std::string_view>> rows;
};

class InstallerKindGolden : public ::testing::TestWithParam<KindCase> {};

TEST_P(InstallerKindGolden, ScriptIsTheGoldenOne) {
    Project project = AppProject();
    for (const auto& [label, value] : GetParam().rows) {
        project.setup.Write(label, value);
    }
    ExpectGolden(Script(project), GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InstallerKindGolden,
    ::testing::Values(KindCase{"kind-64bit.nsi", {{kArchitectureLabel, k64BitValue}}},
                      KindCase{"kind-current-user.nsi", {{kInstallForLabel, kCurrentUserValue}}},
                      KindCase{"kind-64bit-ask.nsi",
                               {{kArchitectureLabel, k64BitValue}, {kInstallForLabel, kAskValue}}},
                      KindCase{"kind-main-program.nsi",
                               {{kMainProgramLabel, "bin\\demo.exe"},
                                {kDesktopShortcutLabel, "yes"},
                                {kRunAfterInstallLabel, "yes"},
                                {kCompressionLabel, kLzmaValue}}},
                      KindCase{"kind-current-user-main-program.nsi",
                               {{kInstallForLabel, kCurrentUserValue},
                                {kMainProgramLabel, "bin\\demo.exe"},
                                {kDesktopShortcutLabel, "yes"}}},
                      // German first: the installer's default; English as the second.
                      KindCase{"languages-german-english.nsi",
                               {{kLanguagesLabel, "German, English"},
                                {kMainProgramLabel, "bin\\demo.exe"},
                                {kRunAfterInstallLabel, "yes"}}},
                      // Swedish has no translation of Quarix's texts: English stands in.
                      KindCase{"languages-64bit-ask.nsi",
                               {{kArchitectureLabel, k64BitValue},
                                {kInstallForLabel, kAskValue},
                                {kLanguagesLabel, "English, French, Swedish"}}},
                      // One language but English: nothing to ask, the texts translated.
                      KindCase{
                          "languages-german-current-user.nsi",
                          {{kInstallForLabel, kCurrentUserValue}, {kLanguagesLabel, "German"}}}),
    [](const ::testing::TestParamInfo<KindCase>& param) {
        std::string name = param.param.golden;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Every choice of every row comes back as it was saved.
TEST(InstallerKindRoundTrip, EveryChoiceComesBack) {
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> choices = {
        {kArchitectureLabel, {k32BitValue, k64BitValue}},
        {kInstallForLabel, {kAllUsersValue, kCurrentUserValue, kAskValue}},
        {kMainProgramLabel, {kNoneValue, "bin\\demo.exe", "bin\\helper.exe"}},
        {kDesktopShortcutLabel, {"no", "yes"}},
        {kRunAfterInstallLabel, {"no", "yes"}},
        {kCompressionLabel, {kZlibValue, kLzmaValue}},
    };
    for (const auto& [label, values] : choices) {
        for (const std::string_view value : values) {
            Project project = AppProject();
            project.setup.Write(kMainProgramLabel, "bin\\demo.exe");
            project.setup.Write(label, value);
            const Project opened = Reopened(project);
            EXPECT_EQ(opened.setup.Read(label), value) << label;
            EXPECT_EQ(opened.files, project.files) << label << " = " << value;
        }
    }
}

// "(default)" is the folder of the installer's kind and comes back as "(default)"; a
// folder typed for another kind stays as typed, or the next save would move it.
TEST(InstallerKindRoundTrip, DefaultPathFollowsTheKindAndTypedPathsStay) {
    struct PathCase {
        std::string_view architecture;
        std::string_view installFor;
        std::string_view path;
        std::string_view inScript;
        std::string_view reopened;
    };
    const std::vector<PathCase> cases = {
        {k32BitValue, kAllUsersValue, kDefaultValue, k32BitInstallPath, kDefaultValue},
        {k64BitValue, kAllUsersValue, kDefaultValue, k64BitInstallPath, kDefaultValue},
        {k64BitValue, kAskValue, kDefaultValue, k64BitInstallPath, kDefaultValue},
        {k32BitValue, kCurrentUserValue, kDefaultValue, kUserInstallPath, kDefaultValue},
        {k64BitValue, kCurrentUserValue, kDefaultValue, kUserInstallPath, kDefaultValue},
        {k32BitValue, kAllUsersValue, k64BitInstallPath, k64BitInstallPath, k64BitInstallPath},
        {k64BitValue, kAllUsersValue, k32BitInstallPath, k32BitInstallPath, k32BitInstallPath},
        {k32BitValue, kAllUsersValue, kUserInstallPath, kUserInstallPath, kUserInstallPath},
        {k32BitValue, kCurrentUserValue, k32BitInstallPath, k32BitInstallPath, k32BitInstallPath},
    };
    for (const PathCase& c : cases) {
        Project project = AppProject();
        project.setup.Write(kArchitectureLabel, c.architecture);
        project.setup.Write(kInstallForLabel, c.installFor);
        project.setup.Write(kPathLabel, c.path);
        const std::string define = "!define INSTALL_PATH \"" + std::string(c.inScript) + "\"";
        EXPECT_NE(Script(project).find(define), std::string::npos) << define;
        EXPECT_EQ(Reopened(project).setup.Read(kPathLabel), c.path)
            << c.architecture << ", " << c.installFor << ", " << c.path;
    }
}

// The main program's links: its Start-menu link is named after the application; the
// desktop link is no row's, so a main program without the Shortcut flag keeps it off.
TEST(InstallerKindRoundTrip, MainProgramLinksKeepTheRowsFlags) {
    Project project = AppProject();
    project.files[0].shortcut = "no";
    project.setup.Write(kMainProgramLabel, "bin\\demo.exe");
    project.setup.Write(kDesktopShortcutLabel, "yes");
    const std::string script = Script(project);
    EXPECT_NE(script.find("CreateShortCut \"$DESKTOP\\${APPLICATION_NAME}.lnk\" "
                          "\"$INSTDIR\\bin\\demo.exe\""),
              std::string::npos);
    EXPECT_EQ(Reopened(project).files, project.files);

    project.files[0].shortcut = "yes";
    const std::string linked = Script(project);
    EXPECT_NE(linked.find("CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${APPLICATION_NAME}"
                          ".lnk\" \"$INSTDIR\\bin\\demo.exe\""),
              std::string::npos);
    EXPECT_NE(linked.find("Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${APPLICATION_NAME}.lnk\""),
              std::string::npos);
    EXPECT_EQ(linked.find("demo.exe.lnk"), std::string::npos);
    EXPECT_EQ(Reopened(project).files, project.files);
}

// The languages come back as they were saved; English alone, the default, leaves the
// script as it was before the row existed.
TEST(LanguagesRoundTrip, ListsComeBackAndEnglishAloneWritesNothing) {
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"English", false},       {"German, English", true}, {"German", true},
        {"French,German", true},  {"English, German", true}, {" English", true},
        {"German, German", true},
    };
    for (const auto& [languages, carried] : cases) {
        Project project = AppProject();
        project.setup.Write(kLanguagesLabel, languages);
        const std::string script = Script(project);
        EXPECT_EQ(script.find("INSTALL_LANGUAGES") != std::string::npos, carried) << languages;
        const Project opened = Reopened(project);
        EXPECT_EQ(opened.setup.Read(kLanguagesLabel), languages);
        EXPECT_EQ(Script(opened), script) << languages;
    }
    // A row emptied by hand builds the default installer and reopens as English.
    Project emptied = AppProject();
    emptied.setup.Write(kLanguagesLabel, "");
    EXPECT_EQ(Script(emptied), Script(AppProject()));
    EXPECT_EQ(Reopened(emptied).setup.Read(kLanguagesLabel), "English");
}

// A main program that is not listed, or none, gives no desktop link or finish-page run:
// the script never points at a program it does not install.
TEST(InstallerKindScript, NoLinkOrRunWithoutAListedMainProgram) {
    for (const std::string_view program : {kNoneValue, std::string_view("gone.exe")}) {
        Project project = AppProject();
        project.setup.Write(kMainProgramLabel, program);
        project.setup.Write(kDesktopShortcutLabel, "yes");
        project.setup.Write(kRunAfterInstallLabel, "yes");
        const std::string script = Script(project);
        EXPECT_EQ(script.find("\"$DESKTOP\\\\"), std::string::npos) << program;
        EXPECT_EQ(script.find("MUI_FINISHPAGE_RUN"), std::string::npos) << program;
    }
}

} // namespace
} // namespace quarix::testing
