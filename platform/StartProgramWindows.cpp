#include "platform/StartProgram.h"

#include "platform/AnsiText.h"
#include "platform/WindowsCommandLine.h"

#include <windows.h>

namespace quarix {

StartedProgram::StartedProgram(StartedProgram&& other) noexcept : process_(other.process_) {
    other.process_ = nullptr;
}

StartedProgram::~StartedProgram() {
    if (process_ != nullptr) {
        ::CloseHandle(process_);
    }
}

unsigned long StartedProgram::Wait() {
    ::WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code;
}

std::optional<StartedProgram> StartProgram(const std::string& program,
                                           const std::vector<std::string>& arguments) {
    const std::wstring application = WideFromAnsi(program);
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring commandLine = WideFromAnsi(JoinWindowsCommandLine(program, arguments));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_RESTORE;
    PROCESS_INFORMATION started{};
    // The program is named on its own as well, so the system never guesses which part
    // of an unquoted path with blanks is the program.
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started)) {
        return std::nullopt;
    }
    ::CloseHandle(started.hThread);
    return StartedProgram(started.hProcess);
}

std::optional<StartedProgram> StartNsisFrontEnd(const std::string& nsisDir,
                                                const std::string& scriptPath) {
    return StartProgram(nsisDir + "\\makensisw.exe", {scriptPath});
}

} // namespace quarix
