#include "versioninfo/ProgramVersion.h"
#include "versioninfo/FileVersionInfo.h"

#include "tests/versioninfo/VersionFixtures.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

// The resource the Windows build puts into the program (app/entry/quarix.rc.in) and
// the title built in elsewhere say the same.
TEST(ProgramVersionTest, ResourceOfTheWindowsBuildGivesTheBuiltInTitle) {
    QUARIX_REQUIRE_VERSION_FIXTURES();
    for (const int bits : {32, 64}) {
        const std::string program = testing::VersionFixture("quarix", bits);
        const FileVersionInfo info(program);
        EXPECT_EQ(info.FileDescription, "Quarix");
        EXPECT_EQ(info.FixedVersionText(), QUARIX_PROJECT_VERSION);
        EXPECT_EQ(info.FileDescription + " v" + info.FixedVersionText(),
                  ProgramVersionTitle(program));
    }
}

TEST(ProgramVersionTest, TitleIsNameVAndVersion) {
#ifdef _WIN32
    GTEST_SKIP() << "the title comes from the executable's own resource on Windows";
#else
    EXPECT_EQ(ProgramVersionTitle("/no/such/program"),
              std::string("Quarix v") + QUARIX_PROJECT_VERSION);
#endif
}

} // namespace
} // namespace quarix
