// On Windows a file's version information comes from the system's functions. They must
// give what the built-in reader gives for the same file, on every fixture executable.
#include "versioninfo/FileVersionInfo.h"

#include "tests/support/TempDir.h"
#include "tests/versioninfo/VersionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace quarix {
namespace {

// The order in which a directory is listed is not specified, so the paths are sorted to give the
// same run each time. The extension is compared with its case, so only names ending in ".exe"
// count.
std::vector<std::string> AllFixtures() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(QUARIX_VERSION_FIXTURE_DIR)) {
        if (entry.path().extension() == ".exe") {
            paths.push_back(std::string(QUARIX_VERSION_FIXTURE_DIR) + "/" +
                            entry.path().filename().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FileVersionInfoOnWindows, TheSystemsFunctionsGiveWhatTheBuiltInReaderGives) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    const std::vector<std::string> fixtures = AllFixtures();
    // Without this check an empty or half-built folder would let the loop pass after comparing
    // little or nothing.
    ASSERT_GE(fixtures.size(), 20u) << "ten fixtures, 32 and 64 bits";
    for (const std::string& path : fixtures) {
        SCOPED_TRACE(path);
        const FileVersionInfo system(path);
        // The bytes read are a temporary that is gone after this line; the comparisons below use
        // the block that the object itself holds.
        const FileVersionInfo builtIn = FileVersionInfo::FromImage(testing::ReadBytes(path));

        EXPECT_EQ(system.Buffer.empty(), builtIn.Buffer.empty());
        // The system's block may be longer, so only the common beginning is compared. This has to
        // be an ASSERT, as std::equal relies on the second buffer being at least as long.
        ASSERT_GE(system.Buffer.size(), builtIn.Buffer.size());
        EXPECT_TRUE(
            std::equal(builtIn.Buffer.begin(), builtIn.Buffer.end(), system.Buffer.begin()));

        // After this line both pointers are null or both are set, so testing one of them is enough
        // before using both. The same holds for Translation below.
        ASSERT_EQ(system.FixedInfo == nullptr, builtIn.FixedInfo == nullptr);
        if (system.FixedInfo != nullptr) {
            EXPECT_EQ(std::memcmp(system.FixedInfo, builtIn.FixedInfo, sizeof(FixedFileInfo)), 0);
        }
        ASSERT_EQ(system.Translation == nullptr, builtIn.Translation == nullptr);
        if (system.Translation != nullptr) {
            // The values are compared, not the pointers, since each object points into its own
            // buffer.
            EXPECT_EQ(*system.Translation, *builtIn.Translation);
        }
        EXPECT_EQ(system.CompanyName, builtIn.CompanyName);
        EXPECT_EQ(system.FileDescription, builtIn.FileDescription);
        EXPECT_EQ(system.FileVersion, builtIn.FileVersion);
        EXPECT_EQ(system.InternalName, builtIn.InternalName);
        EXPECT_EQ(system.LegalCopyright, builtIn.LegalCopyright);
        EXPECT_EQ(system.OriginalFilename, builtIn.OriginalFilename);
        EXPECT_EQ(system.ProductName, builtIn.ProductName);
        EXPECT_EQ(system.ProductVersion, builtIn.ProductVersion);
        // The built-in name is first put through LanguageNameHere, while the other strings must
        // match as they stand.
        EXPECT_EQ(system.LanguageName, testing::LanguageNameHere(builtIn.LanguageName));
        EXPECT_EQ(system.FixedVersionText(), builtIn.FixedVersionText());
    }
}

} // namespace
} // namespace quarix
