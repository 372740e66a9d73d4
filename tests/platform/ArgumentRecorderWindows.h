#pragma once
// Where the test programs find the stand-in that records the command line it receives.
#include <filesystem>
#include <string>

#include <windows.h>

namespace quarix::testing {

// The stand-in is built beside the test programs.
inline std::filesystem::path ArgumentRecorder() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    return std::filesystem::path(self).parent_path() / "argument_recorder.exe";
}

} // namespace quarix::testing
