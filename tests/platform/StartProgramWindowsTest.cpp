// The launch of NSIS's front end, checked with a stand-in makensisw.exe that records the
// command line it receives and the arguments Windows splits it into.
#include "platform/StartProgram.h"

#include "platform/FileIo.h"
#include "tests/platform/ArgumentRecorderWindows.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

namespace quarix {
namespace {

using testing::TempDir;

TEST(StartNsisFrontEnd, TheScriptPathArrivesAsOneArgumentExactlyAsGiven) {
    const TempDir dir;
    // NSIS lives in a folder with blanks, as in "C:\Program Files (x86)\NSIS".
    const std::string nsisDir = dir.Path() + "\\Program Files (x86)\\NSIS";
    std::filesystem::create_directories(NativePath(nsisDir));
    std::filesystem::copy_file(testing::ArgumentRecorder(),
                               NativePath(nsisDir + "\\makensisw.exe"));

    const std::vector<std::string> scripts = {
        "C:\\Projects\\setup.nsi",
        "C:\\My Projects\\setup.nsi",
        "C:\\Projects\\a /X b.nsi",
        "C:\\Projects\\x.nsi /XOutFile evil.exe",
        "C:\\a \"quoted\" name.nsi",
        "C:\\ends with a folder\\",
        "\\\\server\\share\\two  blanks.nsi",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        auto started = StartNsisFrontEnd(nsisDir, script);
        ASSERT_TRUE(started.has_value());
        ASSERT_EQ(started->Wait(), 0u);
        const std::vector<std::string> record = testing::RecordedLines(nsisDir);
        ASSERT_EQ(record.size(), 3u) << "the command line, the program and one argument";
        EXPECT_EQ(record[1], nsisDir + "\\makensisw.exe");
        EXPECT_EQ(record[2], script) << "command line: " << record[0];
    }
}

TEST(StartNsisFrontEnd, NothingIsStartedWithoutTheProgram) {
    const TempDir dir;
    EXPECT_FALSE(StartNsisFrontEnd(dir.Path(), "C:\\setup.nsi").has_value());
    EXPECT_FALSE(StartNsisFrontEnd("", "C:\\setup.nsi").has_value());
}

} // namespace
} // namespace quarix
