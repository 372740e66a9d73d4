/*
 * Checks two matchers: GlobMatches holds a pattern against a whole text, while PathMatches tries
 * only the file name unless the pattern contains a separator.
 */
#include "cli/Glob.h"

#include <gtest/gtest.h>

namespace quarix::cli {
namespace {

struct GlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(Glob, Wildcards) {
    // A match must use up the whole text, which is why "*.pdb" refuses "app.pdb.bak". The last row
    // has no "b" in its text, so a matcher that retries every way of sharing the letters among the
    // stars would take far too long to say no.
    const GlobCase cases[] = {
        {"*.pdb", "app.pdb", true},
        {"*.pdb", "app.pdb.bak", false},
        {"*.PDB", "app.pdb", false}, // letter case counts
        {"app?.dll", "app1.dll", true},
        {"app?.dll", "app.dll", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYYbZ", false},
        {"[abc].txt", "b.txt", true},
        {"[!abc].txt", "b.txt", false},
        {"[^abc].txt", "d.txt", true},
        {"[a-c]x", "cx", true},
        {"[a-c]x", "dx", false},
        {"[]]", "]", true},   // a "]" first in a set is a member
        {"[a-]", "-", true},  // a "-" last in a set is a member
        {"[ab", "[ab", true}, // no closing "]": plain characters
        {"*/debug/*", "/src/debug/app.pdb", true},
        {"**", "anything at all", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}, // no blow-up
    };
    for (const GlobCase& c : cases) {
        EXPECT_EQ(GlobMatches(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

TEST(Glob, APatternWithoutSeparatorMatchesTheFileName) {
    EXPECT_TRUE(PathMatches("*.pdb", "/build/out/app.pdb"));
    EXPECT_TRUE(PathMatches("*.pdb", "C:\\Build\\app.pdb"));
    // There is a folder named build, but the pattern has no separator, so only "app.pdb" is tried.
    EXPECT_FALSE(PathMatches("build*", "/build/out/app.pdb"));
    // The star runs across separators here: it takes "out/app.pdb" in one go.
    EXPECT_TRUE(PathMatches("/build/*", "/build/out/app.pdb"));
    EXPECT_TRUE(PathMatches("*\\Build\\*", "C:\\Build\\app.pdb"));
    EXPECT_FALSE(PathMatches("/other/*", "/build/out/app.pdb"));
}

} // namespace
} // namespace quarix::cli
