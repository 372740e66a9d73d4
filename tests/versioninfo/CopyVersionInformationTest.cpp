/*
 * Checks how the version data of an executable ends up in the setup rows for name, version and
 * publisher. Each test prepares a set of rows, runs the copy on a fixture or a temporary file and
 * compares the rows afterwards, including those that must stay untouched. The cases cover existing
 * and missing rows, line breaks, files without version data and a resource that has only part of
 * it.
 */
#include "versioninfo/CopyVersionInformation.h"

#include "tests/support/TempDir.h"
#include "tests/versioninfo/VersionFixtures.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using testing::VersionFixture;

// Turns the rows into pairs so that a single comparison covers labels, values, order and count,
// and a failure prints them all.
std::vector<std::pair<std::string, std::string>> Rows(const SetupRows& setup) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < setup.Count(); ++i) {
        rows.emplace_back(setup.LabelAt(i), setup.ValueAt(i));
    }
    return rows;
}

// The old values differ from those in the fixtures, so a row that was not written shows up. The
// website and the path are there to prove that other rows are left alone.
SetupRows DefaultRows() {
    SetupRows setup;
    setup.Write("Application Name", "Old name");
    setup.Write("Application Version", "9.9");
    setup.Write("Application Publisher", "Old publisher");
    setup.Write("Application Website", "https://example.org");
    setup.Write("Installation Path", "(default)");
    return setup;
}

TEST(CopyVersionInformationTest, FillsTheThreeRowsAndChangesNoOther) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    SetupRows setup = DefaultRows();
    CopyVersionInformation(VersionFixture("version_2107", 32), setup);
    // The fixed version, not the FileVersion string "2.1 build 7".
    EXPECT_EQ(Rows(setup), (decltype(Rows(setup)){{"Application Name", "Sample Tool"},
                                                  {"Application Version", "2.1.0.7"},
                                                  {"Application Publisher", "Sample Company"},
                                                  {"Application Website", "https://example.org"},
                                                  {"Installation Path", "(default)"}}));
}

TEST(CopyVersionInformationTest, AppendsMissingRowsInOrder) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    SetupRows setup;
    setup.Write("Installation Path", "(default)");
    setup.Write("application publisher", "Old"); // found without regard to case
    CopyVersionInformation(VersionFixture("high_parts", 64), setup);
    // The publisher row keeps its place and its lower-case label, and its value becomes empty
    // because this fixture names no company. The two missing rows follow at the end, name before
    // version.
    EXPECT_EQ(Rows(setup), (decltype(Rows(setup)){{"Installation Path", "(default)"},
                                                  {"application publisher", ""},
                                                  {"Application Name", "High Parts"},
                                                  {"Application Version", "32768.65535.0.65535"}}));
}

TEST(CopyVersionInformationTest, LineBreaksFromTheFileArriveAsBlanks) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    SetupRows setup = DefaultRows();
    CopyVersionInformation(VersionFixture("line_break", 64), setup);
    // The text after the break must stay in the same value; as a line of its own it could be read
    // as a script instruction.
    EXPECT_EQ(setup.Read("Application Name"), "Demo  !define INJECTED");
    EXPECT_EQ(setup.Read("Application Publisher"), "Line Break Inc");
    EXPECT_EQ(setup.Read("Application Version"), "3.0.0.1");
}

TEST(CopyVersionInformationTest, FileWithoutVersionInformationChangesNothing) {
    const testing::TempDir dir;
    std::vector<std::string> paths{dir.Write("notes.txt", "text"), dir.File("gone.exe")};
    // The text file and the missing file need no fixtures, so this test runs without them and adds
    // two more paths when they were built.
    if (QUARIX_VERSION_FIXTURES_BUILT) {
        paths.push_back(VersionFixture("no_version", 32));
        // A PE image cut off before its resources.
        const std::string whole = testing::ReadBytes(VersionFixture("version_2107", 64));
        paths.push_back(dir.Write("truncated.exe", whole.substr(0, whole.size() / 3)));
    }
    for (const std::string& path : paths) {
        // Fresh rows for each path keep a change made by one file from hiding behind the next.
        SetupRows setup = DefaultRows();
        EXPECT_FALSE(CopyVersionInformation(path, setup)) << path;
        EXPECT_EQ(Rows(setup), Rows(DefaultRows())) << path;
    }
}

TEST(CopyVersionInformationTest, AResourceWithSomeValuesCopiesWhatItHas) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    SetupRows setup = DefaultRows();
    // A fixed version, but no translation to look the strings up with.
    EXPECT_TRUE(CopyVersionInformation(VersionFixture("no_translation", 32), setup));
    // Strings that could not be read still overwrite: "Old name" and "Old publisher" become empty,
    // while the version comes from the fixed part. One usable value is enough for the result true.
    EXPECT_EQ(setup.Read("Application Name"), "");
    EXPECT_EQ(setup.Read("Application Version"), "4.3.2.1");
    EXPECT_EQ(setup.Read("Application Publisher"), "");
}

} // namespace
} // namespace quarix
