#pragma once
// The stand-in program that records the command line it receives: where the test
// programs find it, and what it wrote.
#include "platform/ExecutablePath.h"
#include "platform/FileIo.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quarix::testing {

// The stand-in is built beside the test programs.
inline std::filesystem::path ArgumentRecorder() {
    return NativePath(RunningExecutablePath()).parent_path() / "argument_recorder.exe";
}

// The lines the stand-in wrote to arguments.txt in `folder`: the command line it was
// given, its own program name, then each argument Windows split the line into.
inline std::vector<std::string> RecordedLines(const std::string& folder) {
    std::vector<std::string> lines;
    std::istringstream record(ReadBytes(folder + "\\arguments.txt"));
    for (std::string line; std::getline(record, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace quarix::testing
