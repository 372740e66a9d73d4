#include "model/DisplayWidth.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

TEST(DisplayWidth, CountsTheColumnsATerminalGives) {
    const struct {
        const char* text;
        size_t width;
    } cases[] = {
        {"", 0},
        {"readme.txt", 10},
        {"\xC3\xA4rger", 5},                         // precomposed a-umlaut: one column
        {"cafe\xCC\x81", 4},                         // e + combining acute: the accent takes none
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6}, // three CJK ideographs
        {"\xED\x95\x9C\xEA\xB8\x80", 4},             // two Hangul syllables
        {"\xE3\x81\x8B\xE3\x82\x99", 2},             // hiragana ka + combining voiced mark
        {"\xEF\xBC\xA1", 2},                         // fullwidth A
        {"\xEF\xBD\xB1", 1},                         // halfwidth katakana a
        {"\xF0\x9F\x98\x80", 2},                     // an emoji face
        {"\xF0\xA0\x80\x80", 2},                     // a CJK ideograph beyond the BMP
        {"a\xE2\x80\x8B"
         "b",
         2},                             // zero-width space
        {"\xD7\xA9\xD7\x81", 1},         // Hebrew shin with its dot
        {"\xE0\xA4\x95\xE0\xA4\xBF", 2}, // Devanagari ka + vowel sign i (spacing)
        // Bytes that are no UTF-8 take a column each, as the replacement character does.
        {"\xFF", 1},
        {"\xC3", 1},
        {"\xE6\x97", 2},
        {"\xC0\xAF", 2},         // an overlong "/"
        {"\xED\xA0\x80", 3},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", 4}, // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
    }
}

TEST(DisplayWidth, EdgesOfTheRanges) {
    EXPECT_EQ(CharacterWidth(U'\u02FF'), 1u);
    EXPECT_EQ(CharacterWidth(U'\u0300'), 0u);
    EXPECT_EQ(CharacterWidth(U'\u036F'), 0u);
    EXPECT_EQ(CharacterWidth(U'\u0370'), 1u);
    EXPECT_EQ(CharacterWidth(U'\u10FF'), 1u);
    EXPECT_EQ(CharacterWidth(U'\u1100'), 2u);
    EXPECT_EQ(CharacterWidth(U'\u115F'), 2u);
    EXPECT_EQ(CharacterWidth(U'\u1160'), 0u);
    EXPECT_EQ(CharacterWidth(U'\u303F'), 1u);
    EXPECT_EQ(CharacterWidth(U'\uFF60'), 2u);
    EXPECT_EQ(CharacterWidth(U'\uFF61'), 1u);
    EXPECT_EQ(CharacterWidth(U'\U000E0100'), 0u);
    EXPECT_EQ(CharacterWidth(U'\U0010FFFF'), 1u);
}

} // namespace
} // namespace quarix
