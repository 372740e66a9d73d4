/*
 * Runs one program to its end, streams its output to a handler and turns its fate into a
 * ProcessOutcome, with one implementation for Windows and one for POSIX systems. Either way
 * RunProgram builds the arguments and environment, then starts the child with its standard output
 * and error on two pipes. The parent closes its own write ends before it reads, because a pipe
 * ends only when no writer is left. Windows drains the pipes with two threads that share a lock,
 * while POSIX polls both on the calling thread. The exit status is collected last.
 */
#include "platform/ProcessRunner.h"

#ifdef _WIN32

#include "platform/WindowsCommandLine.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace quarix {

namespace {

// Text in the ANSI code page, as the rest of the program holds it, for the wide API.
std::wstring Wide(const std::string& text) {
    // MultiByteToWideChar fails for a length of zero, so empty text is answered before the call.
    if (text.empty()) {
        return {};
    }
    // With no output buffer the call only measures; the second call fills a string of exactly that
    // size. The explicit input length means no terminator is counted.
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

std::string SystemMessage(DWORD error) {
    char* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its address in buffer, which is
    // why a pointer to the pointer is passed and LocalFree releases it. A code without a text, say
    // 99999, becomes "error 99999".
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message =
        length > 0 ? std::string(buffer, length) : "error " + std::to_string(error);
    ::LocalFree(buffer);
    // System messages usually end in a line break, which would otherwise end up in startError.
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
        overrides.emplace_back(Wide(name), Wide(value));
    }
    std::wstring block;
    wchar_t* own = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        // Searching from index 1 skips a leading "=", so "=C:=C:\\" has its separator at index 3
        // and the name "=C:".
        const size_t equals = text.find(L'=', 1); // "=C:=C:\\" entries start with "="
        bool replaced = false;
        for (const auto& [name, value] : overrides) {
            replaced = replaced || SameName(text.substr(0, equals), name);
        }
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
    // Each entry carries its own terminator, and one more ends the block: A=1 and B=2 are stored
    // as "A=1\0B=2\0\0".
    block.push_back(L'\0');
    return block;
}

// Reads one pipe to its end on a thread of its own, since anonymous pipes cannot be
// waited on together; the handler runs under a lock, one piece at a time.
struct PipeReader {
    // The reader owns none of what it points to: pipe, handler and lock must outlive Run. Both
    // readers of a call share one lock, so the handler never runs for both channels at once.
    HANDLE pipe = nullptr;
    OutputChannel channel = OutputChannel::Standard;
    const OutputHandler* onOutput = nullptr;
    SRWLOCK* lock = nullptr;

    static DWORD WINAPI Run(void* self) {
        auto& reader = *static_cast<PipeReader*>(self);
        char buffer[16384];
        DWORD got = 0;
        // ReadFile fails once the last write end is closed and the pipe is empty, which is the
        // normal way out of this loop.
        while (::ReadFile(reader.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            // Without a handler the data is still read and dropped, so that the program can't
            // block on a full pipe.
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
    outcome.programMissing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    outcome.startError = call.program + ": " + SystemMessage(error);
    return outcome;
}

} // namespace

ProcessOutcome RunProgram(const ProgramCall& call, const std::string& workingDir,
                          const OutputHandler& onOutput) {
    // A Windows program gets one command line and splits it itself; it is built so that
    // it splits back into exactly these arguments. No shell reads it.
    std::vector<std::string> words{call.program};
    words.insert(words.end(), call.arguments.begin(), call.arguments.end());
    std::wstring commandLine = Wide(JoinWindowsCommandLine(words));
    std::wstring environment = EnvironmentBlock(call);
    const std::wstring program = Wide(call.program);
    const std::wstring folder = Wide(workingDir);

    // Handles made with this can be inherited by the child, which the write ends need. The read
    // ends lose the flag again below, since a child holding them would keep its own pipes open for
    // reading.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inheritable, 0) ||
        !::CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        // The error is fetched before the cleanup, because CloseHandle may overwrite it. Handles
        // not yet created are still null and are skipped.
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
    // Reading from NUL gives end of file at once, so the program finds an empty standard input.
    HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    // Inheritance must be on for the three standard handles to reach the child. CreateProcessW may
    // write into the command line, so it gets a modifiable buffer.
    const BOOL started =
        ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process);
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
    // Two threads are needed: reading one pipe to its end first could leave the program stuck
    // writing to the other one.
    PipeReader errors{errRead, OutputChannel::Error, &onOutput, &lock};
    HANDLE errorThread = ::CreateThread(nullptr, 0, &PipeReader::Run, &errors, 0, nullptr);
    if (errorThread == nullptr) {
        // Unread, the pipe could fill and stall the program: its errors are dropped.
        ::CloseHandle(errRead);
        errRead = nullptr;
    }
    PipeReader output{outRead, OutputChannel::Standard, &onOutput, &lock};
    PipeReader::Run(&output);
    // The thread uses errors, lock and onOutput by address, so it must have finished before this
    // function returns.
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
    // Windows exit codes are unsigned 32-bit values, so large ones turn negative here: 0xC0000005
    // becomes -1073741819.
    outcome.exitCode = static_cast<int>(exitCode);
    return outcome;
}

} // namespace quarix

#else

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

extern char** environ;

namespace quarix {

namespace {

// A pipe whose ends close themselves, and are not inherited by programs started later.
class Pipe {
public:
    Pipe() {
        // Close-on-exec drops these descriptors when the program starts, while the copies made by
        // dup2 in the child stay open. For the status pipe, that closing is itself the message
        // that exec succeeded.
        if (::pipe2(ends_.data(), O_CLOEXEC) != 0) {
            ends_ = {-1, -1};
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    // A copy would close the same descriptor numbers a second time, perhaps after they were given
    // to something else.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Both ends are set together, so the read end speaks for the pair, but only until CloseRead is
    // called.
    bool Ok() const { return ends_[0] >= 0; }
    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseRead() { Close(0); }
    void CloseWrite() { Close(1); }

private:
    void Close(size_t end) {
        if (ends_[end] >= 0) {
            ::close(ends_[end]);
            // The -1 makes closing repeatable, so RunProgram can close an end early and the
            // destructor then passes over it.
            ends_[end] = -1;
        }
    }
    std::array<int, 2> ends_{-1, -1};
};

// "NAME=value" texts: this process's environment with the call's variables set on top.
std::vector<std::string> EnvironmentFor(const ProgramCall& call) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : call.environment) {
            // The character after the name must be "=": for the name PATH, "PATH=/bin" is
            // replaced, but "PATHEXT=x" has an "E" there and stays.
            if (text.size() > name.size() && text.substr(0, name.size()) == name &&
                text[name.size()] == '=') {
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : call.environment) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// Builds the null-terminated array that execve expects. The pointers lead into the strings of
// texts, which must neither change nor be destroyed while the array is in use.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only async-signal-safe calls. A failure is
// reported to the parent as the errno value through the status pipe.
[[noreturn]] void StartChild(const char* program, char* const* argv, char* const* envp,
                             const char* workingDir, int out, int err, int status) {
    int failure = 0;
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(err, STDERR_FILENO) < 0) {
        failure = errno;
    } else if (workingDir != nullptr && ::chdir(workingDir) != 0) {
        failure = errno;
    } else {
        ::execve(program, argv, envp);
        // A successful execve doesn't return, so this line is reached only on failure.
        failure = errno;
    }
    // _exit leaves at once, without running the exit handlers or flushing the stdio buffers that
    // the child copied from the parent.
    [[maybe_unused]] const ssize_t written = ::write(status, &failure, sizeof failure);
    ::_exit(127);
}

// Reads what is there on fd and passes it on; false at the end of its output.
bool PassOn(int fd, OutputChannel channel, const OutputHandler& onOutput) {
    std::array<char, 16384> buffer{};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
        // An interrupted or empty read doesn't mean the end, so the caller keeps polling; other
        // errors are treated like the end of the output.
        return errno == EINTR || errno == EAGAIN;
    }
    if (n == 0) {
        return false;
    }
    if (onOutput) {
        onOutput(channel, std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
    return true;
}

ProcessOutcome NotStarted(const ProgramCall& call, int error) {
    ProcessOutcome outcome;
    outcome.end = ProcessOutcome::End::NotStarted;
    outcome.programMissing = error == ENOENT || error == ENOTDIR;
    outcome.startError = call.program + ": " + std::strerror(error);
    return outcome;
}

} // namespace

ProcessOutcome RunProgram(const ProgramCall& call, const std::string& workingDir,
                          const OutputHandler& onOutput) {
    std::vector<std::string> argvTexts{call.program};
    argvTexts.insert(argvTexts.end(), call.arguments.begin(), call.arguments.end());
    // Both arrays are built before the fork, because allocating memory in the child isn't
    // async-signal-safe.
    std::vector<char*> argv = PointersTo(argvTexts);
    std::vector<std::string> envTexts = EnvironmentFor(call);
    std::vector<char*> envp = PointersTo(envTexts);

    Pipe out;
    Pipe err;
    Pipe status;
    if (!out.Ok() || !err.Ok() || !status.Ok()) {
        return NotStarted(call, errno);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return NotStarted(call, errno);
    }
    if (child == 0) {
        StartChild(call.program.c_str(), argv.data(), envp.data(),
                   workingDir.empty() ? nullptr : workingDir.c_str(), out.Write(), err.Write(),
                   status.Write());
    }
    out.CloseWrite();
    err.CloseWrite();
    // If the parent kept this end, the read below would never see the pipe close after a
    // successful exec.
    status.CloseWrite();

    // The status pipe closes on a successful exec; otherwise it brings the errno.
    int failure = 0;
    ssize_t got = 0;
    do {
        got = ::read(status.Read(), &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    // End of file gives 0 and means the program runs. A full int means it doesn't: for a missing
    // file the child sends ENOENT, and got equals sizeof failure.
    const bool started = got != static_cast<ssize_t>(sizeof failure);

    if (started) {
        std::array<pollfd, 2> watched{pollfd{out.Read(), POLLIN, 0}, pollfd{err.Read(), POLLIN, 0}};
        size_t open = watched.size();
        while (open > 0) {
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (size_t i = 0; i < watched.size(); ++i) {
                // Any event leads to a read, including a hang-up without data, which then returns
                // 0 and retires the descriptor.
                if (watched[i].fd >= 0 && watched[i].revents != 0) {
                    const auto channel = i == 0 ? OutputChannel::Standard : OutputChannel::Error;
                    if (!PassOn(watched[i].fd, channel, onOutput)) {
                        watched[i].fd = -1; // poll skips negative descriptors
                        --open;
                    }
                }
            }
        }
    }

    // Should the output stop being read early, the program must not wait on a full pipe.
    out.CloseRead();
    err.CloseRead();
    int waitStatus = 0;
    // The child is waited for even when exec failed, as it would otherwise remain as a zombie.
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (!started) {
        return NotStarted(call, failure);
    }
    ProcessOutcome outcome;
    // exitCode has two meanings, told apart by end: a program that returns 3 gives Exited with 3,
    // one killed by SIGKILL gives Signalled with 9.
    if (WIFSIGNALED(waitStatus)) {
        outcome.end = ProcessOutcome::End::Signalled;
        outcome.exitCode = WTERMSIG(waitStatus);
    } else {
        outcome.end = ProcessOutcome::End::Exited;
        outcome.exitCode = WEXITSTATUS(waitStatus);
    }
    return outcome;
}

} // namespace quarix

#endif
