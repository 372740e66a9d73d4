/*
 * Checks how a script's lines travel between memory and disk. WriteToFile puts CR LF after every
 * element; ReadFromFile replaces the elements with the file's lines, whichever line ends it uses.
 * A round trip therefore keeps only elements without line ends or zero bytes of their own.
 * Failures arrive as PlatformError, and a failed read leaves the old elements in place.
 */
#include "model/ScriptLines.h"

#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using Elements = std::vector<std::string>;

ScriptLines Lines(const Elements& elements) {
    ScriptLines lines;
    for (const std::string& e : elements) {
        lines.Append(e);
    }
    return lines;
}

TEST(ScriptLinesWrite, EveryElementEndsInCrLfAndNothingElse) {
    TempDir dir;
    const std::string path = dir.File("out.nsi");
    Lines({"a", "b"}).WriteToFile(path);
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");

    // Writing no elements to the same path still replaces the earlier content, leaving an empty
    // file.
    Lines({}).WriteToFile(path);
    EXPECT_EQ(ReadBytes(path), "");

    // A line end inside an element is written as it stands and CR LF still follows; the \xE9 bytes
    // go out unconverted.
    Lines({"x\r\n", "\xE9t\xE9"}).WriteToFile(path);
    EXPECT_EQ(ReadBytes(path), "x\r\n\r\n\xE9t\xE9\r\n");
}

TEST(ScriptLinesRead, SplitsAtCrLfOrBothAndStopsAtZero) {
    struct Case {
        std::string bytes;
        Elements elements;
    };
    // CR LF in that order is one line end, LF CR is two. In "a\r\r\nb" the first CR ends "a", the
    // CR LF ends an empty line, and "b" follows. A line end at the end of the file starts no
    // further element.
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"", {}},
        {std::string("a\0b", 3), {"a"}},
        {"a\rb\r", {"a", "b"}},
        {"last line", {"last line"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The element put in beforehand makes a read that appends instead of replacing fail.
        ScriptLines lines = Lines({"previous"});
        const bool whole = lines.ReadFromFile(dir.Write("in.nsi", c.bytes));
        EXPECT_EQ(lines.Elements(), c.elements) << ::testing::PrintToString(c.bytes);
        // Only a zero byte leaves text unread, and the reader says so.
        EXPECT_EQ(whole, c.bytes.find('\0') == std::string::npos)
            << ::testing::PrintToString(c.bytes);
    }
}

TEST(ScriptLinesRoundTrip, KeepsPlainElementsAndSplitsEmbeddedLineEnds) {
    TempDir dir;
    const std::string path = dir.File("round.nsi");
    const Elements plain{"", ";Created by QUARIX", "  File \"C:\\a b.exe\"", "\xFF\x80"};
    ScriptLines lines = Lines(plain);
    lines.WriteToFile(path);
    ScriptLines back;
    back.ReadFromFile(path);
    EXPECT_EQ(back.Elements(), plain);

    Lines({"x\r\n", "a\nb"}).WriteToFile(path);
    back.ReadFromFile(path);
    // "x\r\n" was written with a second CR LF, so it returns as "x" and an empty line; "a\nb"
    // returns as two lines.
    EXPECT_EQ(back.Elements(), (Elements{"x", "", "a", "b"}));
}

TEST(ScriptLinesErrors, CarryThePlatformTexts) {
    TempDir dir;
    ScriptLines lines = Lines({"kept"});

    const std::string missing = dir.File("no-such-folder/x.nsi");
    try {
        lines.ReadFromFile(missing);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    EXPECT_THROW(lines.ReadFromFile(dir.Path()), PlatformError); // a folder
    // Neither the missing file nor the folder may have cleared the list.
    EXPECT_EQ(lines.Elements(), Elements{"kept"});

    try {
        lines.WriteToFile(missing);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        // The reason is the system's own text: "No such file or directory" on Linux,
        // "Path not found" on Windows.
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with("Cannot create file " + missing + ". ")) << what;
        // A longer text than the fixed part proves that a reason follows it.
        EXPECT_GT(what.size(), ("Cannot create file " + missing + ". ").size()) << what;
    }

    try {
        (void)ScriptLines().At(0);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (0)");
    }
    EXPECT_THROW((void)lines.At(-1), PlatformError);
    EXPECT_EQ(lines.At(0), "kept");
}

} // namespace
} // namespace quarix
