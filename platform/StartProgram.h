#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarix {

// Windows only: starting programs without a shell.

// A program that was started. The caller may wait for it; letting the object go leaves
// the program running on its own.
class StartedProgram {
public:
    StartedProgram(StartedProgram&& other) noexcept;
    StartedProgram& operator=(StartedProgram&&) = delete;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    // Waits until the program has ended and gives its exit code.
    unsigned long Wait();

private:
    friend std::optional<StartedProgram> StartProgram(const std::string&,
                                                      const std::vector<std::string>&);
    explicit StartedProgram(void* process) : process_(process) {}
    void* process_; // the process handle
};

// Starts `program` (a full path) with `arguments` and returns at once; nothing when it
// cannot be started. The program receives the command line of JoinWindowsCommandLine,
// so each argument arrives as one argument, exactly as given. Its window opens at its
// normal size, in the caller's current folder.
std::optional<StartedProgram> StartProgram(const std::string& program,
                                           const std::vector<std::string>& arguments);

// NSIS's compiler front end, nsisDir + "\makensisw.exe", started on a script: the
// script's path is its one argument, whatever blanks, quotes or " /X" it holds, so no
// part of it can be read as a compiler option.
std::optional<StartedProgram> StartNsisFrontEnd(const std::string& nsisDir,
                                                const std::string& scriptPath);

} // namespace quarix
