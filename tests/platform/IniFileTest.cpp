/*
 * Checks how INI text becomes sections, keys and values, and how lookups answer when something is
 * absent. Most tests parse a literal through FromText, while the one about missing things goes
 * through real paths in a temporary folder. Queries then run on the parsed object: SectionNames
 * and KeyNames show what was kept and in which order, and ReadString shows the value or the
 * caller's default.
 */
#include "platform/IniFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using Texts = std::vector<std::string>;

TEST(IniFile, SectionsAndKeysInFileOrderNamesWithoutCase) {
    // Line endings are mixed on purpose, and blanks stand around names, the equals sign and a
    // value; all of these must be trimmed away.
    const IniFile ini = IniFile::FromText("; comment\r\n"
                                          "[Basic]\r\n"
                                          "Z_KEY=last letter\r\n"
                                          "a_key = first letter \r\n"
                                          "\r\n"
                                          "  [ Second ]  \n"
                                          "k=v\n");
    EXPECT_EQ(ini.SectionNames(), (Texts{"Basic", "Second"}));
    // Lookup ignores case, yet the names come back spelt as in the file.
    EXPECT_EQ(ini.KeyNames("BASIC"), (Texts{"Z_KEY", "a_key"}));
    EXPECT_EQ(ini.ReadString("basic", "A_KEY", "x"), "first letter");
    EXPECT_EQ(ini.ReadString("second", "K", "x"), "v");
}

TEST(IniFile, ValuesKeepBackslashesAndLoseOnePairOfQuotes) {
    const IniFile ini = IniFile::FromText("[nsis]\n"
                                          "wizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\nsis.bmp\n"
                                          "quoted=\"  spaced  \"\n"
                                          "single='x'\n"
                                          "twice=\"\"x\"\"\n"
                                          "half=\"x\n"
                                          "empty=\n"
                                          "equals=a=b\n");
    EXPECT_EQ(ini.ReadString("nsis", "wizard", ""),
              "${NSISDIR}\\Contrib\\Graphics\\Wizard\\nsis.bmp");
    // Blanks inside the quotes survive, so trimming must happen before the quotes come off.
    EXPECT_EQ(ini.ReadString("nsis", "quoted", ""), "  spaced  ");
    EXPECT_EQ(ini.ReadString("nsis", "single", ""), "x");
    // Only the outer pair goes: ""x"" becomes "x". A lone opening quote, as in the next check, is
    // no pair and stays.
    EXPECT_EQ(ini.ReadString("nsis", "twice", ""), "\"x\"");
    EXPECT_EQ(ini.ReadString("nsis", "half", ""), "\"x");
    // A key that is present with nothing after its equals sign reads as empty, not as the default.
    EXPECT_EQ(ini.ReadString("nsis", "empty", "default"), "");
    EXPECT_EQ(ini.ReadString("nsis", "equals", ""), "a=b");
}

TEST(IniFile, FirstSectionAndFirstKeyWin) {
    const IniFile ini = IniFile::FromText("[A]\nk=1\nK=2\n[a]\nk=3\nj=4\n");
    EXPECT_EQ(ini.SectionNames(), Texts{"A"});
    EXPECT_EQ(ini.ReadString("a", "k", ""), "1");
    // The repeated key is still listed, although only the first one's value can be read.
    EXPECT_EQ(ini.KeyNames("a"), (Texts{"k", "K"}));
    // The second section is ignored whole, not merged: its j never shows up under the first.
    EXPECT_EQ(ini.ReadString("a", "j", "fallback"), "fallback");
}

TEST(IniFile, MissingFileSectionOrKeyReadsAsNothingOrTheDefault) {
    testing::TempDir dir;
    const IniFile missing(dir.File("none.ini"));
    EXPECT_TRUE(missing.SectionNames().empty());
    EXPECT_TRUE(missing.KeyNames("Basic").empty());
    EXPECT_EQ(missing.ReadString("Basic", "k", "nsis.bmp"), "nsis.bmp");

    const IniFile folder(dir.Path()); // a folder where the file should be
    EXPECT_TRUE(folder.SectionNames().empty());

    // The bracket ends the last hex escape, as it is no hex digit. Lines without an equals sign
    // yield no key.
    const IniFile ini(dir.Write("f.ini", "\xEF\xBB\xBF[Basic]\nk=v\nno equals sign\nkeyless\n"));
    EXPECT_EQ(ini.SectionNames(), Texts{"Basic"}); // a UTF-8 mark does not hide the section
    EXPECT_EQ(ini.KeyNames("Basic"), Texts{"k"});
    EXPECT_EQ(ini.ReadString("Other", "k", "d"), "d");
}

TEST(IniFile, KeysBeforeAnySectionAreIgnored) {
    const IniFile ini = IniFile::FromText("k=v\n[S]\n");
    EXPECT_EQ(ini.KeyNames("S"), Texts{});
    // Asking for a section with an empty name does not bring up the stray key either.
    EXPECT_EQ(ini.KeyNames(""), Texts{});
}

} // namespace
} // namespace quarix
