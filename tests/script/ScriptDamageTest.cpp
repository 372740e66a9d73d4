// A Quarix script that is cut short, mixed from two texts or left by an unfinished
// write is told from a whole one; hand edits and foreign scripts are not damage.
#include "script/ScriptDamage.h"

#include "model/ScriptLines.h"
#include "model/Strings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarix {
namespace {

const std::string kGoldenDir = std::string(QUARIX_SOURCE_DIR) + "/tests/script/golden/";

std::vector<std::string> GoldenFiles() {
    std::vector<std::string> names;
    // Those of today and, in folders of their own, those of earlier layouts.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGoldenDir)) {
        if (entry.is_regular_file()) {
            names.push_back(std::filesystem::relative(entry.path(), kGoldenDir).string());
        }
    }
    return names;
}

ScriptLines LinesOf(std::string_view text) {
    ScriptLines lines;
    for (std::string& element : ScriptLines::SplitIntoElements(text)) {
        lines.Append(std::move(element));
    }
    return lines;
}

std::optional<ScriptDamage> DamageOf(std::string_view text) {
    return FindScriptDamage(LinesOf(text));
}

// The golden script of a project with files in folders, with shortcuts and removals.
std::string TreeProject() {
    return testing::ReadBytes(kGoldenDir + "tree-project.nsi");
}

// Replaces the first `line` of the text with `by`.
std::string Replaced(std::string text, std::string_view line, std::string_view by) {
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, line.size(), by);
}

TEST(ScriptDamage, NoGoldenScriptIsDamaged) {
    const std::vector<std::string> names = GoldenFiles();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_EQ(DamageOf(testing::ReadBytes(kGoldenDir + name)), std::nullopt) << name;
    }
}

// However short the cut, as long as the marker line is there, the text is damaged at
// its last line: only the line breaks after the last SectionEnd may go.
TEST(ScriptDamage, ACutAnywhereIsCutShort) {
    const std::string text = TreeProject();
    const size_t whole = text.rfind("SectionEnd") + std::string_view("SectionEnd").size();
    for (size_t length = kMarkerLine.size() + 2; length < whole; ++length) {
        const std::string cut = text.substr(0, length);
        const std::optional<ScriptDamage> damage = DamageOf(cut);
        ASSERT_TRUE(damage.has_value()) << "cut after byte " << length;
        EXPECT_EQ(damage->line, LinesOf(cut).Count()) << "cut after byte " << length;
        EXPECT_NE(damage->what.find("cut short"), std::string::npos);
    }
    for (size_t length = whole; length <= text.size(); ++length) {
        EXPECT_EQ(DamageOf(text.substr(0, length)), std::nullopt) << length;
    }
}

TEST(ScriptDamage, AnUnfinishedWriteIsDamagedAtItsFirstLine) {
    const std::string text =
        std::string(kUnfinishedMarkerLine) + TreeProject().substr(kMarkerLine.size());
    const std::optional<ScriptDamage> damage = DamageOf(text);
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(damage->line, 1u);
}

// Where two texts meet within a line of the file rows, another row line starts inside
// it, or its quotes no longer pair.
TEST(ScriptDamage, AMixedLineAmongTheRowsIsDamage) {
    const std::string text = TreeProject();
    struct Case {
        std::string_view line;
        std::string_view mixed;
    };
    for (
        const Case& c : std::initializer_list<Case>{
            {R"(  Delete "$INSTDIR\Qt6Core.dll")",
             R"(  Delete "$INSTDIR\f0540Delete "$INSTDIR\f05409.dat")"},
            {R"(  File "C:\dist\Qt6Core.dll")", R"(  File "C:\dist\Qt6  File "C:\dist\x.dll")"},
            {R"(  SetOutPath "$INSTDIR\styles")",
             R"(  SetOutPath "$INSTDIR\sty  File "C:\dist\styles\x.dll")"},
            {R"(  RMDir "$INSTDIR\styles")", R"(  RMDir "$INSTDIR\sty)"},
            {R"(  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\demo.exe.lnk" "$INSTDIR\demo.exe")",
             R"(  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\demo.exe.lnk" "$INSTDIR\demCreateShortCut "$SMPROGRAMS\x.lnk" "$INSTDIR\x")"},
        }) {
        const std::string mixed = Replaced(text, c.line, c.mixed);
        const std::optional<ScriptDamage> damage = DamageOf(mixed);
        ASSERT_TRUE(damage.has_value()) << c.mixed;
        EXPECT_EQ(LinesOf(mixed).At(static_cast<long long>(damage->line) - 1), c.mixed);
        EXPECT_NE(damage->what.find(Strings::Trim(c.mixed)), std::string::npos) << damage->what;
    }
}

// What people write by hand is valid NSIS: it is an edit, never damage.
TEST(ScriptDamage, HandEditsAreNotDamage) {
    const std::string text = TreeProject();
    for (const std::string& edited : {
             Replaced(text, "  File \"C:\\dist\\Qt6Core.dll\"", "  File /r \"C:\\dist\\plugins\""),
             Replaced(text, "  File \"C:\\dist\\Qt6Core.dll\"",
                      "  File /nonfatal /oname=core.dll C:\\dist\\Qt6Core.dll ; optional"),
             Replaced(text, "  Delete \"$INSTDIR\\Qt6Core.dll\"",
                      "  DetailPrint \"say $\\\"bye$\\\"\"\r\n  !insertmacro customUnInstall"),
             Replaced(text, "  SetOutPath \"$INSTDIR\\styles\"",
                      "  SetOutPath '$INSTDIR\\styles'\r\n\r\n  # a comment \"with a quote"),
             Replaced(text, "  File \"C:\\dist\\readme.txt\"", "  File `C:\\dist\\readme.txt`"),
             text + "\r\nSection \"Extras\"\r\nSectionEnd\r\nFunction .onInit\r\nFunctionEnd\r\n",
             Replaced(text, "Section \"Uninstall\"", "section Uninstall ; renamed by hand"),
         }) {
        EXPECT_EQ(DamageOf(edited), std::nullopt) << edited;
    }
}

// Scripts Quarix did not write have no known shape, so nothing in them is damage.
TEST(ScriptDamage, ForeignScriptsAreNeverDamaged) {
    for (const std::string_view text : {
             std::string_view("Name \"x\"\r\nSection\r\n  File \"a\"b\"\r\n"),
             std::string_view(""),
             std::string_view(";Created by QUARI"),
         }) {
        EXPECT_EQ(DamageOf(text), std::nullopt) << text;
    }
}

TEST(ScriptDamage, TheMessageNamesTheFileAndTheLine) {
    EXPECT_EQ(ScriptDamageText("p.nsi", ScriptDamage{12, "the text ends there"}),
              "p.nsi is damaged at line 12: the text ends there. It is not read, so that "
              "nothing writes it back; restore it from a copy");
}

} // namespace
} // namespace quarix
