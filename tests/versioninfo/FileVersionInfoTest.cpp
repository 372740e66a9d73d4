/*
 * Checks what is read from the version resource of an executable: the fixed version, the first
 * translation, eight strings and the language name. The parameterized tests run on 32-bit and
 * 64-bit builds of the same fixtures, reading them by path or as an image in memory. Input without
 * a usable resource must give one well-defined empty result, with null pointers, empty strings and
 * version 0.0.0.0. That rule is tested with other kinds of files and with every possible cut of a
 * real executable.
 */
#include "versioninfo/FileVersionInfo.h"

#include "tests/support/TempDir.h"
#include "tests/versioninfo/VersionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quarix {
namespace {

using testing::LanguageNameHere;
using testing::NarrowText;
using testing::ReadBytes;
using testing::VersionFixture;

// One row of the fixture table below. The language name is given in English and goes through
// LanguageNameHere before it is compared.
struct Expected {
    std::string fixture;
    std::string version;
    std::string description;
    std::string company;
    std::string internalName;
    std::string languageName;
};

// Tells in one value whether nothing at all was read, for the truncation test, which asks at a
// great many lengths and stops at the first failure. Buffer is not looked at.
bool IsEmptyResult(const FileVersionInfo& info) {
    return info.FixedInfo == nullptr && info.Translation == nullptr && info.CompanyName.empty() &&
           info.FileDescription.empty() && info.FileVersion.empty() && info.InternalName.empty() &&
           info.LegalCopyright.empty() && info.OriginalFilename.empty() &&
           info.ProductName.empty() && info.ProductVersion.empty() && info.LanguageName.empty() &&
           info.FixedVersionText() == "0.0.0.0";
}

// The same conditions as IsEmptyResult, but checked one by one, so a failure shows the value that
// was not empty. Buffer is left to the callers, which check it themselves.
void ExpectEmpty(const FileVersionInfo& info) {
    EXPECT_EQ(info.FixedInfo, nullptr);
    EXPECT_EQ(info.Translation, nullptr);
    for (const std::string* text :
         {&info.CompanyName, &info.FileDescription, &info.FileVersion, &info.InternalName,
          &info.LegalCopyright, &info.OriginalFilename, &info.ProductName, &info.ProductVersion,
          &info.LanguageName}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_EQ(info.FixedVersionText(), "0.0.0.0");
}

// The parameter is the number of bits, 32 or 64, and picks which build of a named fixture is read.
class VersionFixtureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { QUARIX_REQUIRE_VERSION_FIXTURES(); }
    std::string Fixture(const std::string& name) const { return VersionFixture(name, GetParam()); }
};

TEST_P(VersionFixtureTest, ReadsAllEightStringsTheFixedVersionAndTheLanguage) {
    const FileVersionInfo info(Fixture("version_1234"));
    EXPECT_EQ(info.CompanyName, "Example Company");
    EXPECT_EQ(info.FileDescription, "Example Application");
    EXPECT_EQ(info.FileVersion, "1.2.3.4");
    EXPECT_EQ(info.InternalName, "example");
    EXPECT_EQ(info.LegalCopyright, "Copyright (C) Example Company");
    EXPECT_EQ(info.OriginalFilename, "example.exe");
    EXPECT_EQ(info.ProductName, "Example Product");
    EXPECT_EQ(info.ProductVersion, "1.2");
    EXPECT_EQ(info.LanguageName, LanguageNameHere("English (United States)"));
    EXPECT_EQ(info.FixedVersionText(), "1.2.3.4");
    ASSERT_NE(info.FixedInfo, nullptr);
    // This is the fixed signature at the start of a VS_FIXEDFILEINFO, so it proves that the
    // pointer hits the start of the structure.
    EXPECT_EQ(info.FixedInfo->dwSignature, 0xFEEF04BDu);
    ASSERT_NE(info.Translation, nullptr);
    // The low word is the language, 0x0409, and the high word the code page, 0x04B0. In the names
    // of string tables the order is the other way round, language first: 040904B0.
    EXPECT_EQ(*info.Translation, 0x04B00409u);
    // Both point into the block the object owns.
    const auto* begin = reinterpret_cast<const char*>(info.Buffer.data());
    const auto* end = begin + info.Buffer.size();
    // Adding 1 to the pointer gives the end of the structure, so the whole of it must lie within
    // the block, not just its first byte.
    EXPECT_TRUE(reinterpret_cast<const char*>(info.FixedInfo) >= begin &&
                reinterpret_cast<const char*>(info.FixedInfo + 1) <= end);
    EXPECT_TRUE(reinterpret_cast<const char*>(info.Translation) >= begin &&
                reinterpret_cast<const char*>(info.Translation + 1) <= end);
}

TEST_P(VersionFixtureTest, ReadsEachFixtureAsWindowsDoes) {
    const std::vector<Expected> cases = {
        // The fixed version, not the FileVersion string ("2.1 build 7").
        {"version_2107", "2.1.0.7", "Sample Tool", "Sample Company", "", "English (United States)"},
        // Parts above 32767 print unsigned; 65535 is the largest.
        {"high_parts", "32768.65535.0.65535", "High Parts", "", "", "English (United States)"},
        // Language 0x0407, code page 0x04B0: looked up under 040704B0, text from UTF-16
        // (UTF-8 on Linux, checked byte for byte in VersionBlockTest; ANSI on Windows).
        {"german", "5.0.0.0", NarrowText(u"Beispiel f\u00FCr Umlaute"),
         NarrowText(u"M\u00FCller GmbH"), "", "German (Germany)"},
        {"no_internal_name", "1.0.0.0", "Example Application", "Example Company", "",
         "English (United States)"},
        // Only the first translation counts, whatever the order of the string tables.
        {"two_translations", "1.0.0.0", "First translation", "First translation", "",
         "English (United States)"},
        // Without a translation table no string table can be named.
        {"no_translation", "4.3.2.1", "", "", "", ""},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.fixture);
        const FileVersionInfo info(Fixture(expected.fixture));
        // For "high_parts" a signed reading of the 16-bit parts would print -32768 and -1 in place
        // of 32768 and 65535.
        EXPECT_EQ(info.FixedVersionText(), expected.version);
        EXPECT_EQ(info.FileDescription, expected.description);
        EXPECT_EQ(info.CompanyName, expected.company);
        EXPECT_EQ(info.InternalName, expected.internalName);
        EXPECT_EQ(info.LanguageName, LanguageNameHere(expected.languageName));
    }
}

TEST_P(VersionFixtureTest, LeavesTheOtherSevenStringsWhenInternalNameIsMissing) {
    const FileVersionInfo info(Fixture("no_internal_name"));
    EXPECT_EQ(info.InternalName, "");
    EXPECT_EQ(info.FileVersion, "1.0");
    EXPECT_EQ(info.LegalCopyright, "Copyright (C) Example Company");
    EXPECT_EQ(info.OriginalFilename, "example.exe");
    EXPECT_EQ(info.ProductName, "Example Product");
    EXPECT_EQ(info.ProductVersion, "1.0");
}

TEST_P(VersionFixtureTest, UsesOnlyTheFirstTranslationEntry) {
    const FileVersionInfo info(Fixture("two_translations"));
    ASSERT_NE(info.Translation, nullptr);
    EXPECT_EQ(*info.Translation, 0x04B00409u);
}

// Unlike "no_translation", which still has a fixed version, these two leave even the buffer empty.
TEST_P(VersionFixtureTest, ExecutablesWithoutVersionResourceGiveTheEmptyResult) {
    for (const char* name : {"no_version", "no_resources"}) {
        SCOPED_TRACE(name);
        const FileVersionInfo info(Fixture(name));
        EXPECT_TRUE(info.Buffer.empty());
        ExpectEmpty(info);
    }
}

TEST_P(VersionFixtureTest, ImageInMemoryReadsLikeTheFile) {
    const std::string image = ReadBytes(Fixture("german"));
    const FileVersionInfo fromImage = FileVersionInfo::FromImage(image);
    const FileVersionInfo fromFile(Fixture("german"));
    // Windows gives the block with room of its own after it.
    ASSERT_GE(fromFile.Buffer.size(), fromImage.Buffer.size());
    // Only the length of the block from the image is compared. The size check above must stop the
    // test first, because std::equal would otherwise read past the end of the shorter buffer.
    EXPECT_TRUE(
        std::equal(fromImage.Buffer.begin(), fromImage.Buffer.end(), fromFile.Buffer.begin()));
    EXPECT_EQ(fromImage.CompanyName, fromFile.CompanyName);
    EXPECT_EQ(fromImage.FixedVersionText(), fromFile.FixedVersionText());
}

// Every cut of a real executable is either long enough to hold the whole version
// resource or gives the empty result; nothing in between, and no read past the end.
TEST_P(VersionFixtureTest, TruncatedFileGivesTheWholeResultOrNothing) {
    const std::string image = ReadBytes(Fixture("version_1234"));
    // The shortest cut so far that gave a result. Starting at the full size means that the uncut
    // image must give one too: at that length an empty result fails the check "length <
    // firstComplete".
    size_t firstComplete = image.size();
    for (size_t length = 0; length <= image.size(); ++length) {
        // The view is cut without copying the image, which keeps a run over all lengths
        // affordable.
        const FileVersionInfo info =
            FileVersionInfo::FromImage(std::string_view(image).substr(0, length));
        if (info.FixedInfo == nullptr) {
            // Lengths only grow, so once a cut of, say, 3000 bytes was complete, an empty result
            // at 3001 fails here.
            ASSERT_LT(length, firstComplete) << "a longer cut was already complete";
            ASSERT_TRUE(IsEmptyResult(info)) << "at length " << length;
        } else {
            firstComplete = std::min(firstComplete, length);
            ASSERT_EQ(info.FileDescription, "Example Application") << "at length " << length;
            ASSERT_EQ(info.FixedVersionText(), "1.2.3.4");
        }
    }
    // At least one cut shorter than the file must have been complete, so the loop has really seen
    // both outcomes on the way up.
    EXPECT_LT(firstComplete, image.size());
}

// The generator names the two runs bits32 and bits64, so a failure tells which build it concerns.
INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, VersionFixtureTest, ::testing::Values(32, 64),
                         [](const auto& param) { return "bits" + std::to_string(param.param); });

// Needs no fixtures. The inputs fail at different points: text with "MZ" in the middle, no bytes
// at all, the two signature bytes with nothing behind them, a path with no file, and a folder.
TEST(FileVersionInfoTest, FilesThatAreNotExecutablesGiveTheEmptyResult) {
    const testing::TempDir dir;
    const std::vector<std::string> paths = {
        dir.Write("readme.txt", "This is a text file.\r\nMZ is not enough.\r\n"),
        dir.Write("empty.exe", ""),
        dir.Write("mz-only.exe", "MZ"),
        dir.File("missing.exe"),
        dir.Path(), // a folder
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const FileVersionInfo info(path);
        EXPECT_TRUE(info.Buffer.empty());
        ExpectEmpty(info);
    }
}

} // namespace
} // namespace quarix
