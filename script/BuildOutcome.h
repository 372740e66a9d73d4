#pragma once

#include <optional>
#include <string>

namespace quarix {

// How one build of an installer ended, judged once for the compile window and for
// quarix-cli build alike.
struct BuildOutcome {
    enum class Result {
        Created,             // makensis exited 0 and wrote the Windows program it names
        CompilerMissing,     // no NSIS folder: makensis is not there to run
        NotStarted,          // makensis could not be started: startError says why
        Failed,              // makensis exited with `code`, not 0
        Stopped,             // makensis was ended by signal `code`, or the build was stopped
        NoInstallerNamed,    // makensis exited 0 without naming an installer
        InstallerMissing,    // ... naming one that is not there
        InstallerNotWritten, // ... naming one that this build did not write (an older file)
        InstallerNotProgram, // ... naming a file that is not a Windows program
        SigningFailed,       // the installer was built, but signing it failed (firstError)
    };
    Result result = Result::CompilerMissing;
    int code = 0;                // the exit code (Failed) or the signal (Stopped)
    std::string program;         // the compiler that was (to be) run
    std::string startError;      // NotStarted: the system's reason
    bool programMissing = false; // NotStarted because no program is at that path
    std::string installer;       // the installer makensis named, absolute; empty when none
    bool removed = false;        // a file this failed build wrote at `installer` was removed
    int warnings = 0;            // from makensis's closing summary
    std::string firstError; // Failed, Stopped, SigningFailed: the line that says most about why
    std::optional<size_t> errorLine; // the script line makensis stopped at, if it names one
    bool isSigned = false;           // Created: the installer (and its uninstaller) is signed

    bool Succeeded() const { return result == Result::Created; }
};

// The status line the compile window shows for the outcome, and quarix-cli prints for
// everything past makensis's own end: "Installer created: PATH", or why the build
// failed in plain words.
std::string BuildStatusText(const BuildOutcome& outcome);

// "; the unfinished installer PATH was removed" when a failed build removed the file it
// wrote; empty otherwise. A failed build leaves no installer for a later step to ship.
std::string BuildRemovalNote(const BuildOutcome& outcome);

} // namespace quarix
