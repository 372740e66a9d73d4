/*
 * Pins down the edge cases of the string helpers that trim, cut, search, split and join text.
 * Positions count from 1 and 0 means "not found", so a search result can be used as a start for
 * cutting. The larger tests walk a table and print the failing input beside the mismatch.
 * Splitting and joining are checked separately first and then against each other.
 */
#include "model/Strings.h"

#include <gtest/gtest.h>

namespace quarix::Strings {
namespace {

using Parts = std::vector<std::string>;

TEST(Trim, RemovesControlBytesAndBlanksButNotHighBytes) {
    // The length 10 is needed because of the embedded NUL: without it the string would end after
    // four blanks and "x y" would never reach Trim.
    EXPECT_EQ(Trim(std::string("\t \r\n\0x y\x01 ", 10)), "x y");
    // 0xA0 is negative where char is signed, so a plain "not above blank" comparison would wrongly
    // trim it.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
    EXPECT_EQ(Trim(" \t "), "");
}

TEST(Piece, ClampsStartAndLength) {
    EXPECT_EQ(Piece("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Piece("abc", 0, 2), "ab"); // from < 1 counts as 1, count not reduced
    EXPECT_EQ(Piece("abc", -5, 2), "ab");
    // Start 4 is one past the end of "abc", which gives an empty text and no exception.
    EXPECT_EQ(Piece("abc", 4, 1), "");
    EXPECT_EQ(Piece("abc", 2, 0), "");
    EXPECT_EQ(Piece("abc", 2, 99), "bc");
}

TEST(Find, IsOneBasedAndZeroForEmptyOrAbsent) {
    EXPECT_EQ(Find("b", "abcb"), 2);
    EXPECT_EQ(Find("x", "abc"), 0);
    EXPECT_EQ(Find("", "abc"), 0);
    EXPECT_EQ(Find("B", "abc"), 0);
}

TEST(StartsWithKeyword, Table) {
    struct Case {
        std::string line, keyword;
        bool result;
    };
    // Leading blanks are skipped and case counts. No word boundary is asked for, so "FileOpen"
    // matches "File".
    const Case cases[] = {
        {"  !define X 1", "!define", true},
        {"\tFile C:\\a.exe", "File", true},
        {"!DEFINE X", "!define", false},
        {"FileOpen", "File", true},
        {"Fil", "File", false},
        {"", "File", false},
        {"anything", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithKeyword(c.line, c.keyword), c.result) << c.line << " / " << c.keyword;
    }
}

TEST(ValueAfterKeyword, Table) {
    struct Case {
        std::string line, keyword, result;
    };
    // A leading quote costs the value its first and last character, once, and blanks inside the
    // quotes stay. "XY 42" loses four characters for "File", which leaves "2".
    const Case cases[] = {
        {"File \"C:\\a b.exe\"", "File", "C:\\a b.exe"},
        {"File C:\\a.exe  ", "File", "C:\\a.exe"},
        {"File \"C:\\a.exe", "File", "C:\\a.ex"}, // last character dropped, whatever it is
        {"File \"", "File", ""},
        {"File \"\"", "File", ""},
        {"File \" x \"", "File", " x "},
        {"File \"\"x\"\"", "File", "\"x\""},
        {"File", "File", ""},
        {"CreateShortCut \"A\\l.lnk\" \"B\\t.exe\"", "CreateShortCut", "A\\l.lnk\" \"B\\t.exe"},
        {"XY 42", "File", "2"}, // only the keyword's length is used
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueAfterKeyword(c.line, c.keyword), c.result) << c.line;
    }
}

TEST(StripEnclosing, Table) {
    struct Case {
        std::string text, delimiter, result;
    };
    // One pair goes, and only if both ends have it. The two ends may overlap: "aaa" starts and
    // ends with "aa", and the result is empty.
    const Case cases[] = {
        {"\"abc\"", "\"", "abc"},
        {"\"abc", "\"", "\"abc"},
        {"abc\"", "\"", "abc\""},
        {"\"", "\"", ""},
        {"\"\"", "\"", ""},
        {"\"\"x\"\"", "\"", "\"x\""},
        {" \"abc\"", "\"", " \"abc\""},
        {"", "\"", ""},
        {"aaa", "aa", ""},
        {"abc", "", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripEnclosing(c.text, c.delimiter), c.result) << c.text;
    }
}

TEST(SplitText, Table) {
    struct Case {
        std::string text, separator;
        // A positive limit caps the number of parts and the last part keeps the rest unsplit; 0
        // and negative values mean no limit.
        long long limit;
        Parts parts;
    };
    const Case cases[] = {
        {"", ".", 0, {}},
        {"1.2.3", ".", 0, {"1", "2", "3"}},
        {"1.2.3", ".", 2, {"1", "2.3"}},
        {"1.2.3", ".", 1, {"1.2.3"}},
        {"1.2.3", ".", -1, {"1", "2", "3"}},
        {"1..3", ".", 0, {"1", "", "3"}},
        {".5", ".", 0, {"", "5"}},
        {"1.2.", ".", 0, {"1", "2"}},
        {".", ".", 0, {""}},
        {"NAME \"a b\"", " ", 2, {"NAME", "\"a b\""}},
        {"NAME ", " ", 2, {"NAME"}},
        {"a b c ", " ", 2, {"a", "b c "}},
        {"abc", "", 0, {"abc"}},
        {"a--b--", "--", 0, {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator, c.limit), c.parts)
            << c.text << " limit " << c.limit;
    }
}

TEST(SplitText, ExtremeLimitsDoNotOverflow) {
    // Arithmetic such as limit - 1 would overflow here; the smallest value has to act like any
    // other negative limit.
    EXPECT_EQ(SplitText("a.b", ".", std::numeric_limits<long long>::min()), (Parts{"a", "b"}));
    EXPECT_EQ(SplitText("a.b", ".", std::numeric_limits<long long>::max()), (Parts{"a", "b"}));
}

TEST(JoinText, Table) {
    EXPECT_EQ(JoinText({"1", "2", "0", "0"}, "."), "1.2.0.0");
    EXPECT_EQ(JoinText({"1", "", "3"}, "."), "1..3");
    EXPECT_EQ(JoinText({}, "."), "");
    EXPECT_EQ(JoinText({"x"}, "."), "x");
}

TEST(SplitAndJoin, GiveBackTheTextUnlessItEndsInTheSeparator) {
    for (const std::string text : {"1.2.3", "..a", "a..b", "abc"}) {
        EXPECT_EQ(JoinText(SplitText(text, ".", 0), "."), text);
    }
    // Splitting drops an empty last part, so joining has no trace of the final dot.
    EXPECT_EQ(JoinText(SplitText("1.2.", ".", 0), "."), "1.2");
}

} // namespace
} // namespace quarix::Strings
