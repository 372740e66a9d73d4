// How makensis takes the bytes of a license file: each row is a file makensis 3.08 was
// seen to accept, warn about (empty) or refuse ("wchar_t conversion failed").
#include "script/LicenseText.h"

#include <gtest/gtest.h>

#include <string>

namespace quarix::testing {
namespace {

// Feeds each row's bytes to JudgeLicenseText twice, with false and then true as the second
// argument, and compares the verdicts with onUtf8System and withAnsiCodePage. The two columns
// differ only for unmarked bytes that are not valid UTF-8: refused in the first, readable in the
// second. Bytes behind a UTF-8 or UTF-16 mark get the same verdict in both.
struct LicenseCase {
    const char* name;
    std::string bytes;
    LicenseText onUtf8System;
    LicenseText withAnsiCodePage;
};

// GoogleTest finds this overload by the argument's type and prints the row's name where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const LicenseCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr LicenseText kReadable = LicenseText::Readable;
constexpr LicenseText kEmpty = LicenseText::Empty;
constexpr LicenseText kRefused = LicenseText::Undecodable;

using Bytes = std::string;

class LicenseTextCases : public ::testing::TestWithParam<LicenseCase> {};

TEST_P(LicenseTextCases, AreJudgedAsMakensisReadsThem) {
    const LicenseCase& c = GetParam();
    EXPECT_EQ(JudgeLicenseText(c.bytes, false), c.onUtf8System);
    EXPECT_EQ(JudgeLicenseText(c.bytes, true), c.withAnsiCodePage);
}

// Rows with a NUL inside go through Bytes with an explicit length, since a std::string made from
// the bare literal would end at the first NUL. "Caf" stands in its own literal after a mark
// because \xBF would take the C, a and f as further hex digits. In Utf16SurrogatePair the bytes 3D
// D8 00 DE are the units D83D DE00, which make U+1F600.
INSTANTIATE_TEST_SUITE_P(
    Files, LicenseTextCases,
    ::testing::Values(
        LicenseCase{"PlainText", "Licensed to you.\r\nLine two\r\n", kReadable, kReadable},
        LicenseCase{"Rtf", "{\\rtf1\\ansi Licensed \\par}", kReadable, kReadable},
        LicenseCase{"Utf8", "Caf\xC3\xA9 \xF0\x9F\x98\x80", kReadable, kReadable},
        LicenseCase{"Utf8WithMark",
                    "\xEF\xBB\xBF"
                    "Caf\xC3\xA9",
                    kReadable, kReadable},
        LicenseCase{"ControlCharactersAndNul", Bytes("a\x01\x1B\0b", 5), kReadable, kReadable},
        LicenseCase{"Utf16LittleEndian", Bytes("\xFF\xFEH\0i\0", 6), kReadable, kReadable},
        LicenseCase{"Utf16BigEndian", Bytes("\xFE\xFF\0H\0i", 6), kReadable, kReadable},
        LicenseCase{"Utf16SurrogatePair", Bytes("\xFF\xFE\x3D\xD8\x00\xDE", 6), kReadable,
                    kReadable},
        LicenseCase{"Utf16NulAfterText", Bytes("\xFF\xFEH\0\0\0", 6), kReadable, kReadable},
        LicenseCase{"NoBytes", "", kEmpty, kEmpty},
        LicenseCase{"Utf8MarkOnly", "\xEF\xBB\xBF", kEmpty, kEmpty},
        LicenseCase{"Utf16MarkOnly", "\xFF\xFE", kEmpty, kEmpty},
        // Text in an ANSI code page reads only where the system has one.
        LicenseCase{"Latin1Text", "Caf\xE9", kRefused, kReadable},
        LicenseCase{"RtfWithLatin1", "{\\rtf1 Caf\xE9}", kRefused, kReadable},
        LicenseCase{"OverlongUtf8", "a\xC0\xAF", kRefused, kReadable},
        LicenseCase{"Utf8Surrogate", "\xED\xA0\x80", kRefused, kReadable},
        LicenseCase{"BeyondUnicode", "a\xF4\x90\x80\x80", kRefused, kReadable},
        // Marked text must be what its mark says.
        LicenseCase{"Utf8MarkThenLatin1",
                    "\xEF\xBB\xBF"
                    "Caf\xE9",
                    kRefused, kRefused},
        LicenseCase{"Utf16OddLength", Bytes("\xFF\xFEH\0i", 5), kRefused, kRefused},
        LicenseCase{"Utf16LoneHighSurrogate",
                    Bytes("\xFF\xFE\x00\xD8"
                          "a\0",
                          6),
                    kRefused, kRefused},
        LicenseCase{"Utf16LoneLowSurrogate", Bytes("\xFE\xFF\xDC\x00", 4), kRefused, kRefused},
        LicenseCase{"Utf16StartingWithNul", Bytes("\xFF\xFE\0\0H\0", 6), kRefused, kRefused},
        LicenseCase{"RandomBytes", Bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\x9C\xFF\x01", 19), kRefused,
                    kReadable}),
    [](const ::testing::TestParamInfo<LicenseCase>& param) {
        // The name becomes the last part of the test's full name, so it has to be unique among the
        // rows and hold only letters, digits and underscores.
        return std::string(param.param.name);
    });

} // namespace
} // namespace quarix::testing
