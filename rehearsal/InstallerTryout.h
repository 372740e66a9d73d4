#pragma once

#include "platform/ProgramCall.h"
#include "rehearsal/ThrowawayPrefix.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quarix {

// Where an installer that the user walks through runs, and with what.
struct TryoutOptions {
    std::string installer;   // the installer, a Linux path
    std::string wine;        // empty: wine on PATH
    std::string cacheFolder; // of the booted template; empty: the rehearsal's own
    std::string workFolder;  // where the copy is made; empty: the system's temporary folder
};

// An installer run interactively in a throwaway copy of the cached template prefix, so
// that whatever it or its uninstaller does stays in the copy: the copy's user folders
// are its own, and it has no drive for the Linux file system. The installer reaches it
// on a drive of its own. Making it is slow (a copy, the first time a boot): do it off
// the user interface's thread.
class InstallerTryout {
public:
    enum class Failure { None, WineMissing, PrefixFailed };

    // Finds or boots the template (`progress` is told when it boots), copies it and
    // places the installer. Check GetFailure() after.
    explicit InstallerTryout(const TryoutOptions& options,
                             const std::function<void(std::string_view)>& progress = {});
    // Ends every process of the copy and removes it.
    ~InstallerTryout();
    InstallerTryout(const InstallerTryout&) = delete;
    InstallerTryout& operator=(const InstallerTryout&) = delete;

    Failure GetFailure() const { return failure_; }
    // Why it cannot run, in plain words with the way out; empty when it can.
    const std::string& Error() const { return error_; }
    // The copy's folder (its WINEPREFIX); empty when none was made.
    std::string PrefixPath() const;
    // wine with the installer's Windows path, in the copy, with the display.
    ProgramCall Call() const;
    // Ends every process of the copy (the installer's, and what it started).
    void EndAllProcesses() const;

private:
    std::string work_;
    std::unique_ptr<ThrowawayPrefix> prefix_;
    std::string windowsInstaller_;
    Failure failure_ = Failure::None;
    std::string error_;
};

} // namespace quarix
