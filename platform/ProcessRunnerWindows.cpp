/*
 * Starts a program with its standard output and error on two pipes and hands what arrives to a
 * handler until the program has ended. The command line and environment are built first, then the
 * pipes, then the process; a failure at either of the last two closes what was opened and goes
 * through NotStarted. After a start, one PipeReader reads errors on a second thread while another
 * reads output on the calling thread. Both share one lock and one handler, and live on
 * RunProgram's stack, so the thread is waited for before it returns.
 */
#include "platform/ProcessRunner.h"

#include "platform/AnsiText.h"
#include "platform/WindowsCommandLine.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include <windows.h>

namespace quarix {

namespace {

std::string SystemMessage(DWORD error) {
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system makes the buffer itself and expects the address of the
    // pointer, hence the cast. On failure the pointer stays null, which LocalFree accepts.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message =
        length > 0 ? std::string(buffer, length) : "error " + std::to_string(error);
    ::LocalFree(buffer);
    // System texts end in a line break: "Access is denied.\r\n" becomes "Access is denied.", fit
    // to stand inside a longer message.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return message;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) {
            return false;
        }
    }
    return true;
}

// This process's environment block with the call's variables set on top; names are
// compared without letter case, as Windows does.
std::wstring EnvironmentBlock(const ProgramCall& call) {
    std::vector<std::pair<std::wstring, std::wstring>> overrides;
    for (const auto& [name, value] : call.environment) {
        overrides.emplace_back(WideFromAnsi(name), WideFromAnsi(value));
    }
    std::wstring block;
    wchar_t* own = ::GetEnvironmentStringsW();
    // The block is a row of zero-ended strings closed by an empty one, so each step skips a text
    // and its zero. If the system gives no block, just the overrides are written.
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        const size_t equals = text.find(L'=', 1); // "=C:=C:\\" entries start with "="
        bool replaced = false;
        for (const auto& [name, value] : overrides) {
            replaced = replaced || SameName(text.substr(0, equals), name);
        }
        // An own entry that the call overrides is left out here and written anew below: own
        // "Path=C:\A" with an override PATH of "D:\B" ends up as the single entry "PATH=D:\B".
        if (!replaced) {
            block.append(text);
            block.push_back(L'\0');
        }
    }
    ::FreeEnvironmentStringsW(own);
    for (const auto& [name, value] : overrides) {
        block += name + L"=" + value;
        block.push_back(L'\0');
    }
    // The second zero in a row ends the block; without it the system would read on past the
    // string.
    block.push_back(L'\0');
    return block;
}

// Reads one pipe to its end on a thread of its own, since anonymous pipes cannot be
// waited on together; the handler runs under a lock, one piece at a time.
struct PipeReader {
    HANDLE pipe = nullptr;
    OutputChannel channel = OutputChannel::Standard;
    const OutputHandler* onOutput = nullptr;
    SRWLOCK* lock = nullptr;

    static DWORD WINAPI Run(void* self) {
        auto& reader = *static_cast<PipeReader*>(self);
        char buffer[16384];
        DWORD got = 0;
        // ReadFile fails once the last write end is closed and the pipe is drained, which is the
        // normal way out of this loop.
        while (::ReadFile(reader.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            // Without a handler the pipe is still read, because a full pipe would block the
            // program in its next write.
            if (*reader.onOutput) {
                ::AcquireSRWLockExclusive(reader.lock);
                (*reader.onOutput)(reader.channel, std::string_view(buffer, got));
                ::ReleaseSRWLockExclusive(reader.lock);
            }
        }
        return 0;
    }
};

ProcessOutcome NotStarted(const ProgramCall& call, DWORD error) {
    ProcessOutcome outcome;
    outcome.end = ProcessOutcome::End::NotStarted;
    // These two codes tell a missing program from one that is there but cannot be started, such as
    // when access is denied.
    outcome.programMissing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    outcome.startError = call.program + ": " + SystemMessage(error);
    return outcome;
}

} // namespace

// Blocks until the program has ended. The handler gets output on the calling thread but errors on
// another one, in pieces of at most 16384 bytes that may end in the middle of a line.
ProcessOutcome RunProgram(const ProgramCall& call, const std::string& workingDir,
                          const OutputHandler& onOutput) {
    // A Windows program gets one command line and splits it itself; it is built so that
    // it splits back into exactly these arguments. No shell reads it.
    std::wstring commandLine = WideFromAnsi(JoinWindowsCommandLine(call.program, call.arguments));
    std::wstring environment = EnvironmentBlock(call);
    // Passed to CreateProcessW as the application name, which is not looked up on PATH, so the
    // call has to name the file itself.
    const std::wstring program = WideFromAnsi(call.program);
    const std::wstring folder = WideFromAnsi(workingDir);

    // Handles reach the child only if they are inheritable. This makes both ends of each pipe so;
    // the read ends lose the flag again below, as they belong to this process alone.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inheritable, 0) ||
        !::CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        // Taken before the clean-up, since CloseHandle may change the last error. Handles that
        // were not made are still null and are skipped.
        const DWORD error = ::GetLastError();
        for (HANDLE handle : {outRead, outWrite, errRead, errWrite}) {
            if (handle != nullptr) {
                ::CloseHandle(handle);
            }
        }
        return NotStarted(call, error);
    }
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    // A program that reads its standard input finds the end at once instead of waiting for input
    // that nobody will type.
    HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Saved now for the same reason as above: the CloseHandle calls that follow may overwrite it.
    const DWORD startError = started ? 0 : ::GetLastError();
    // Only the child keeps the write ends, so the pipes end when it does.
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (nothing != INVALID_HANDLE_VALUE) {
        ::CloseHandle(nothing);
    }
    if (!started) {
        ::CloseHandle(outRead);
        ::CloseHandle(errRead);
        return NotStarted(call, startError);
    }

    SRWLOCK lock = SRWLOCK_INIT;
    // Errors need a thread of their own. Read after the output instead, a full error pipe would
    // stall the program while this side still waited for its output to end.
    PipeReader errors{errRead, OutputChannel::Error, &onOutput, &lock};
    HANDLE errorThread = ::CreateThread(nullptr, 0, &PipeReader::Run, &errors, 0, nullptr);
    if (errorThread == nullptr) {
        // Unread, the pipe could fill and stall the program: its errors are dropped.
        ::CloseHandle(errRead);
        // Marks the handle as closed, so that the end of the function does not close it twice.
        errRead = nullptr;
    }
    PipeReader output{outRead, OutputChannel::Standard, &onOutput, &lock};
    PipeReader::Run(&output);
    if (errorThread != nullptr) {
        ::WaitForSingleObject(errorThread, INFINITE);
        ::CloseHandle(errorThread);
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(outRead);
    if (errRead != nullptr) {
        ::CloseHandle(errRead);
    }

    ProcessOutcome outcome;
    outcome.end = ProcessOutcome::End::Exited;
    // Windows exit codes are unsigned, so large ones turn negative: 0xC0000005 becomes
    // -1073741819. A program that crashed is also reported as Exited, with such a code.
    outcome.exitCode = static_cast<int>(exitCode);
    return outcome;
}

} // namespace quarix
