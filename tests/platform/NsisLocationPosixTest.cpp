/*
 * Checks the search of a colon-separated folder list for a program, which answers with the folder
 * and not the program's path.
 */
#include "platform/NsisLocation.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix {
namespace {

using testing::TempDir;

TEST(FindProgramOnPath, ReturnsTheFirstFolderHoldingAnExecutable) {
    TempDir a;
    TempDir b;
    const std::string plain = a.Write("makensis", "not executable");
    b.WriteProgram("makensis", "#!/bin/sh\n");
    (void)plain;

    // The first folder has a file of that name but no execute permission, so the search moves on.
    EXPECT_EQ(FindProgramOnPath("makensis", a.Path() + ":" + b.Path()), b.Path());
    EXPECT_EQ(FindProgramOnPath("makensis", "::" + b.Path() + ":"), b.Path());
    EXPECT_EQ(FindProgramOnPath("makensis", a.Path()), "");
    EXPECT_EQ(FindProgramOnPath("makensis", ""), "");
}

} // namespace
} // namespace quarix
