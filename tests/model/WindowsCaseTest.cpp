#include "model/WindowsCase.h"
#include "model/Utf8Text.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

std::string Folded(std::string_view text) {
    std::string out;
    AppendWindowsFolded(text, out);
    return out;
}

// Pairs that NTFS holds as one name, from all over the Basic Multilingual Plane.
TEST(WindowsCase, FoldsTheSimpleCaseMappingOfEveryScript) {
    const std::pair<const char*, const char*> pairs[] = {
        {"A", "a"},
        {"X\xC8\x98", "x\xC8\x99"},       // XȘ xș
        {"\xD2\x90", "\xD2\x91"},         // Ґ ґ
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"}, // Ａ ａ
        {"\xC7\x8D", "\xC7\x8E"},         // Ǎ ǎ
        {"\xC6\x91", "\xC6\x92"},         // Ƒ ƒ
        {"\xCE\x86", "\xCE\xAC"},         // Ά ά
        {"\xD4\xB1", "\xD5\xA1"},         // Ա ա
        {"\xE1\xBD\x88", "\xE1\xBD\x80"}, // Ὀ ὀ
        {"\xC5\xB8", "\xC3\xBF"},         // Ÿ ÿ
        {"\xE2\x85\xA0", "\xE2\x85\xB0"}, // Ⅰ ⅰ (roman numerals)
        {"\xE2\x92\xB6", "\xE2\x93\x90"}, // Ⓐ ⓐ
    };
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(Folded(upper), Folded(lower)) << upper;
        EXPECT_EQ(Folded(upper), upper) << "folds to the upper-case letter";
    }
}

TEST(WindowsCase, KeepsApartWhatNtfsKeepsApart) {
    EXPECT_NE(Folded("ss"), Folded("\xC3\x9F"));       // ß has no single upper case
    EXPECT_NE(Folded("\xC3\x97"), Folded("\xC3\xB7")); // × ÷ are no letters
    EXPECT_NE(Folded("\xF0\x90\x90\x80"), Folded("\xF0\x90\x90\xA8")); // 𐐀 𐐨 beyond the BMP
    EXPECT_EQ(Folded("caf\xE9"), "CAF\xE9"); // bytes that are not UTF-8 stay
    EXPECT_EQ(WindowsUpperCase(0x10428), 0x10428u);
    EXPECT_EQ(WindowsUpperCase(0xFFFF), 0xFFFFu);
    EXPECT_EQ(WindowsUpperCase(0), 0u);
}

TEST(Utf8Text, TellsValidTextAndCountsUtf16Units) {
    EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"));
    for (const char* bad :
         {"caf\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x97"}) {
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    }
    EXPECT_EQ(Utf16Length("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"), 5u);
    EXPECT_EQ(Utf16Length("caf\xE9"), 4u);
}

} // namespace
} // namespace quarix
