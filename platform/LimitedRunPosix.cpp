/*
 * Runs a program in its own process group, with its output going to an unlinked temporary file,
 * and ends it when it overruns or is cancelled. The environment and arguments are prepared before
 * the spawn; afterwards a polling loop waits for the end, the time limit or a cancel request. Only
 * then is the output file read back from its start. A failure to make the file, to start or to
 * wait returns early with startError set.
 */
#include "platform/LimitedRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quarix {

namespace {

// True for a variable that the limits withhold or that the call sets itself; the inherited entry
// is then left out. Names must match in full, including letter case.
bool Removed(const std::string& entry, const RunLimits& limits,
             const std::vector<std::pair<std::string, std::string>>& replaced) {
    const size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    return std::find(limits.withoutVariables.begin(), limits.withoutVariables.end(), name) !=
               limits.withoutVariables.end() ||
           std::any_of(replaced.begin(), replaced.end(),
                       [&name](const auto& variable) { return variable.first == name; });
}

// Inherited variables come first, then those of the call. A name that is both withheld and set by
// the call gets the call's value, since withholding applies only to what is inherited.
std::vector<std::string> EnvironmentFor(const ProgramCall& call, const RunLimits& limits) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!Removed(*entry, limits, call.environment)) {
            entries.emplace_back(*entry);
        }
    }
    // A variable the call names twice takes its last value.
    const size_t own = entries.size();
    // Only the entries from own onwards are searched, as inherited ones of the same name are
    // already gone. With A=1 and then A=2 in the call, the second replaces the first; the '=' in
    // the prefix keeps A from matching AB.
    for (const auto& [name, value] : call.environment) {
        const std::string prefix = name + "=";
        const auto named =
            std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(own), entries.end(),
                         [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
        if (named != entries.end()) {
            *named = prefix + value;
        } else {
            entries.push_back(prefix + value);
        }
    }
    return entries;
}

// Builds the null-terminated array that posix_spawnp expects. The pointers lead into the strings
// themselves, so texts must outlive the result and stay unchanged while it is used.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A file only this process can read, gone from its folder at once: nobody else sees the
// output, and nothing is left behind whatever happens.
int PrivateOutputFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quarix-output-XXXXXX";
    // mkostemp writes the name it chose into pattern, which the unlink then uses. The file lives
    // on until its last descriptor is closed.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::unlink(pattern.c_str());
    }
    return fd;
}

// Returns what could be read: an error other than an interrupted call ends the reading just as the
// end of the file does.
std::string ReadAll(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

} // namespace

LimitedRun RunWithLimits(const ProgramCall& call, const RunLimits& limits) {
    LimitedRun run;
    const int output = PrivateOutputFile();
    if (output < 0) {
        run.outcome.startError =
            "cannot make a file for the output of " + call.program + ": " + std::strerror(errno);
        return run;
    }
    std::vector<std::string> argvTexts{call.program};
    argvTexts.insert(argvTexts.end(), call.arguments.begin(), call.arguments.end());
    std::vector<std::string> envTexts = EnvironmentFor(call, limits);
    std::vector<char*> argv = PointersTo(argvTexts);
    std::vector<char*> envp = PointersTo(envTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both descriptors share one open file and so one write position, which keeps standard output
    // and error in the order written. The copies stay open in the program, while the original
    // closes on exec.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid; the kill of -child below relies
    // on it.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int spawnError = ::posix_spawnp(&child, call.program.c_str(), &actions, &attributes,
                                          argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0) {
        ::close(output);
        // These two errors mean that no such program was found; others, such as a lack of
        // permission, set only the message.
        run.outcome.programMissing = spawnError == ENOENT || spawnError == ENOTDIR;
        run.outcome.startError = call.program + ": " + std::strerror(spawnError);
        return run;
    }

    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the program runs, so the limit and the cancel request get their
        // turn about every 20 milliseconds.
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            // Nothing is known of how it ended: never report that as an exit with 0.
            run.outcome.end = ProcessOutcome::End::NotStarted;
            run.outcome.startError = call.program + ": cannot wait for it: " + std::strerror(errno);
            ::close(output);
            return run;
        }
        const bool overran = limits.timeLimit.count() > 0 &&
                             std::chrono::steady_clock::now() - start > limits.timeLimit;
        const bool cancelled = limits.cancelled && limits.cancelled();
        if (overran || cancelled) {
            run.timedOut = overran;
            // When both apply in the same round, only timedOut is set.
            run.cancelled = cancelled && !overran;
            ::kill(-child, SIGKILL);
            // SIGKILL cannot be caught, so this wait without WNOHANG collects the child and its
            // status, and is repeated if a signal interrupts it.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFSIGNALED(status)) {
        run.outcome.end = ProcessOutcome::End::Signalled;
        // exitCode holds the signal's number here, such as 9 after SIGKILL, so it has to be read
        // together with end.
        run.outcome.exitCode = WTERMSIG(status);
    } else {
        run.outcome.end = ProcessOutcome::End::Exited;
        run.outcome.exitCode = WEXITSTATUS(status);
    }
    run.output = ReadAll(output);
    ::close(output);
    return run;
}

} // namespace quarix
