#include "platform/ProcessRunner.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quarix {

namespace {

// A pipe whose ends close themselves, and are not inherited by programs started later.
class Pipe {
public:
    Pipe() {
        if (::pipe2(ends_.data(), O_CLOEXEC) != 0) {
            ends_ = {-1, -1};
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool Ok() const { return ends_[0] >= 0; }
    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseRead() { Close(0); }
    void CloseWrite() { Close(1); }

private:
    void Close(size_t end) {
        if (ends_[end] >= 0) {
            ::close(ends_[end]);
            ends_[end] = -1;
        }
    }
    std::array<int, 2> ends_{-1, -1};
};

// The signals that ask a process to end: a service manager's stop, Ctrl+C, a closed
// terminal. A build that is asked to end must not leave its program running.
constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGINT, SIGHUP};

// How long a program's group may outlive a passed-on signal before it is killed.
constexpr std::chrono::seconds kGraceAfterSignal{3};

// The process group the handler passes signals on to (0: none yet), and the last
// signal it received. Only these are touched in the handler.
volatile std::sig_atomic_t passOnGroup = 0;
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void PassOnToProgram(int signal) {
    receivedSignal = signal;
    const pid_t group = passOnGroup;
    if (group > 0) {
        ::kill(-group, signal);
    }
}

// While a program runs, the ending signals are caught and passed on to its process
// group. Signals that were ignored (a build started with nohup) stay ignored, for this
// process and the program alike. The signals stay blocked from construction until
// Watch(), so none arrives between fork and the group being known.
class SignalPassing {
public:
    SignalPassing() {
        ::sigemptyset(&ending_);
        for (const int signal : kEndingSignals) {
            ::sigaddset(&ending_, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &ending_, &callerMask_);
        savedGroup_ = passOnGroup;
        passOnGroup = 0;
        receivedSignal = 0;
        struct sigaction passOn {};
        passOn.sa_handler = PassOnToProgram;
        ::sigemptyset(&passOn.sa_mask);
        passOn.sa_flags = 0; // no restart: a blocking wait returns to look at the signal
        for (size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &saved_[i]);
            if (saved_[i].sa_handler != SIG_IGN) {
                ::sigaction(kEndingSignals[i], &passOn, nullptr);
            }
        }
    }
    ~SignalPassing() {
        ::pthread_sigmask(SIG_BLOCK, &ending_, nullptr);
        passOnGroup = savedGroup_;
        for (size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], &saved_[i], nullptr);
        }
        ::pthread_sigmask(SIG_SETMASK, &callerMask_, nullptr);
    }
    SignalPassing(const SignalPassing&) = delete;
    SignalPassing& operator=(const SignalPassing&) = delete;

    // In the child before exec: the caller's handlers and mask again (async-signal-safe).
    void RestoreInChild() const {
        for (size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (saved_[i].sa_handler != SIG_IGN) {
                ::signal(kEndingSignals[i], SIG_DFL);
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &callerMask_, nullptr);
    }

    // From now on signals go on to `group`; one that came meanwhile goes at once.
    void Watch(pid_t group) {
        passOnGroup = group;
        ::pthread_sigmask(SIG_SETMASK, &callerMask_, nullptr);
    }

    int Received() const { return receivedSignal; }

    // How long a wait may last: without end until a signal came, then until the grace
    // after it is over, when the whole group is killed.
    int WaitMilliseconds() {
        if (receivedSignal == 0) {
            return -1;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!deadline_) {
            deadline_ = now + kGraceAfterSignal;
        }
        if (now >= *deadline_) {
            if (!killed_ && passOnGroup > 0) {
                ::kill(-static_cast<pid_t>(passOnGroup), SIGKILL);
                killed_ = true;
            }
            return 50;
        }
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - now).count() + 1);
    }

private:
    sigset_t ending_{};
    sigset_t callerMask_{};
    std::array<struct sigaction, kEndingSignals.size()> saved_{};
    std::sig_atomic_t savedGroup_ = 0;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool killed_ = false;
};

// "NAME=value" texts: this process's environment with the call's variables set on top.
std::vector<std::string> EnvironmentFor(const ProgramCall& call) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : call.environment) {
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
                             const char* workingDir, int out, int err, int status,
                             const SignalPassing& signals) {
    // A group of its own, so that a signal passed on reaches all the program starts.
    ::setpgid(0, 0);
    signals.RestoreInChild();
    int failure = 0;
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(err, STDERR_FILENO) < 0) {
        failure = errno;
    } else if (workingDir != nullptr && ::chdir(workingDir) != 0) {
        failure = errno;
    } else {
        ::execve(program, argv, envp);
        failure = errno;
    }
    [[maybe_unused]] const ssize_t written = ::write(status, &failure, sizeof failure);
    ::_exit(127);
}

// Reads what is there on fd and passes it on; false at the end of its output.
bool PassOn(int fd, OutputChannel channel, const OutputHandler& onOutput) {
    std::array<char, 16384> buffer{};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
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
    std::vector<char*> argv = PointersTo(argvTexts);
    std::vector<std::string> envTexts = EnvironmentFor(call);
    std::vector<char*> envp = PointersTo(envTexts);

    Pipe out;
    Pipe err;
    Pipe status;
    if (!out.Ok() || !err.Ok() || !status.Ok()) {
        return NotStarted(call, errno);
    }
    SignalPassing signals;
    const pid_t child = ::fork();
    if (child < 0) {
        return NotStarted(call, errno);
    }
    if (child == 0) {
        StartChild(call.program.c_str(), argv.data(), envp.data(),
                   workingDir.empty() ? nullptr : workingDir.c_str(), out.Write(), err.Write(),
                   status.Write(), signals);
    }
    // Also here: whichever of the two runs first, the group exists before a signal goes.
    ::setpgid(child, child);
    signals.Watch(child);
    out.CloseWrite();
    err.CloseWrite();
    status.CloseWrite();

    // The status pipe closes on a successful exec; otherwise it brings the errno.
    int failure = 0;
    ssize_t got = 0;
    do {
        got = ::read(status.Read(), &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    const bool started = got != static_cast<ssize_t>(sizeof failure);

    if (started) {
        std::array<pollfd, 2> watched{pollfd{out.Read(), POLLIN, 0}, pollfd{err.Read(), POLLIN, 0}};
        size_t open = watched.size();
        while (open > 0) {
            if (::poll(watched.data(), watched.size(), signals.WaitMilliseconds()) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (size_t i = 0; i < watched.size(); ++i) {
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
    for (;;) {
        const int wait = signals.WaitMilliseconds();
        const pid_t ended = ::waitpid(child, &waitStatus, wait < 0 ? 0 : WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (ended == 0) {
            ::poll(nullptr, 0, wait);
        }
    }
    if (!started) {
        return NotStarted(call, failure);
    }
    ProcessOutcome outcome;
    outcome.interruptedBy = signals.Received();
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
