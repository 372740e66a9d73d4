#pragma once

#include "platform/ProgramCall.h"

#include <chrono>
#include <functional>
#include <string>

namespace quarix {

// The wine that runs a rehearsal: the program, and whether it is the 64-bit loader
// taken because this system starts no 32-bit programs.
struct WineProgram {
    std::string wine;       // empty: no wine here
    bool only64Bit = false; // 32-bit programs cannot start on this system
};

// The folder of the cached template: `cacheFolder` when given, else "quarix" in
// XDG_CACHE_HOME or ~/.cache; the template is "wine-template-<arch>" in it.
std::string RehearsalCacheFolder(const std::string& cacheFolder);

// How a program run in a prefix ended.
struct PrefixRun {
    bool started = false;
    int exitCode = -1;
    bool timedOut = false;
    bool cancelled = false;
    std::string output; // stdout and stderr together
};

// A new folder of its own, "<name>-<number>", in `base` (the system's temporary folder
// when empty), never one that is there already; empty when none can be made, with
// `base` as it was searched.
std::string MakeWorkFolder(std::string& base, const std::string& name);

struct TemplateResult {
    std::string path;    // the booted template
    bool booted = false; // this call booted it (first use, or the old one looked broken)
    std::string error;   // empty when the template is ready
    WineProgram wine;
};

// Finds or boots the template prefix for `wine` in `cacheFolder` (see
// RehearsalCacheFolder). A template is reused when it looks whole (its registry files and
// drive C are there, and its user folders are no links); otherwise it is booted again,
// which `onBoot` announces first. Guarded by a lock file, so parallel rehearsals boot it once.
TemplateResult PrepareTemplate(const std::string& wine, const std::string& cacheFolder,
                               const std::function<void(const std::string&)>& onBoot,
                               std::chrono::seconds timeLimit);

// A copy of the template in a folder of its own, whose programs all run with WINEPREFIX
// set to it, with no display, quietly. Its processes are ended and the copy removed when
// it goes out of scope, unless it is kept.
class ThrowawayPrefix {
public:
    // Copies the template to `path` (which must not exist yet) and cuts the links of its
    // user folders. Check Error() after.
    ThrowawayPrefix(const WineProgram& wine, const std::string& templatePath,
                    const std::string& path);
    ~ThrowawayPrefix();
    ThrowawayPrefix(const ThrowawayPrefix&) = delete;
    ThrowawayPrefix& operator=(const ThrowawayPrefix&) = delete;

    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }
    const WineProgram& Wine() const { return wine_; }

    // Runs `arguments` with wine in this prefix, waits for it at most `timeLimit`, then
    // waits until every process of the prefix has ended (an uninstaller's copy of itself
    // goes on after the first one returns). A run that overruns, or is cancelled, has
    // every process of the prefix ended.
    PrefixRun RunWine(const std::vector<std::string>& arguments, std::chrono::seconds timeLimit,
                      const std::function<bool()>& cancelled) const;

    // How wine runs `arguments` in this prefix, for a caller that starts the program
    // itself: an installer the user walks through needs the display, which RunWine
    // withholds.
    ProgramCall WineCall(std::vector<std::string> arguments) const;

    // Gives the prefix a drive of installers outside drive C (so that no snapshot sees
    // them): R:, a folder of the prefix. Returns that folder's Linux path; empty, with the
    // reason in Error(), when the drive cannot be made.
    std::string AddInstallerDrive();

    // Ends every process of the prefix (wineserver -k).
    void EndAllProcesses() const;

    // Moves the prefix to `folder` instead of removing it at the end; false with the
    // reason in Error() when it cannot.
    bool KeepAt(const std::string& folder);

private:
    WineProgram wine_;
    std::string path_;
    std::string error_;
    bool kept_ = false;
};

} // namespace quarix
