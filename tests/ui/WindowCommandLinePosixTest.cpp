// The window program's own command line, run as a user runs it on a machine without a
// display: help and version are text and must not need a screen.
#include "platform/ProcessRunner.h"
#include "tests/support/CapturedRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarix {
namespace {

using testing::CapturedRun;

struct TextCase {
    std::vector<std::string> words;
    int exitCode;
    std::string outContains;
    std::string errContains;
};

TEST(WindowCommandLine, HelpAndVersionAnswerWithoutADisplay) {
    const std::vector<TextCase> cases = {
        {{"--version"}, 0, "Quarix " QUARIX_VERSION "\n", ""},
        {{"-v"}, 0, "Quarix " QUARIX_VERSION "\n", ""},
        {{"--help"}, 0, "An NSIS script to open, as File > Open does.", ""},
        {{"some.nsi", "-h"}, 0, "[file]", ""},
        {{"--help", "--no-such-option"}, 1, "", "Unknown option 'no-such-option'."},
    };
    for (const TextCase& textCase : cases) {
        // An X display that cannot be reached: the window's application would stop here.
        ProgramCall call{
            QUARIX_WINDOW,
            textCase.words,
            {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", ""}}};
        const CapturedRun run = testing::RunCaptured(call);
        const std::string shown = textCase.words.front();
        EXPECT_EQ(run.outcome.end, ProcessOutcome::End::Exited) << shown << run.err;
        EXPECT_EQ(run.outcome.exitCode, textCase.exitCode) << shown << run.err;
        EXPECT_NE(run.out.find(textCase.outContains), std::string::npos) << shown << run.out;
        EXPECT_NE(run.err.find(textCase.errContains), std::string::npos) << shown << run.err;
    }
}

} // namespace
} // namespace quarix
