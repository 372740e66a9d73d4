/*
 * Words a judged BuildOutcome as one status text, reading only the fields that matter for its
 * result. BuildStatusText adds BuildRemovalNote where a failed build may have left a file behind,
 * so the removal is told together with its cause.
 */
#include "script/BuildOutcome.h"

namespace quarix {

namespace {

// Set up during static initialisation, so initialisers in other source files must not rely on
// BuildStatusText.
const std::string kInstallNsis =
    "Install the package \"nsis\" (for example: sudo apt install nsis) and start Quarix again.";

} // namespace

// Opens with "; " and has no full stop, so it fits straight after a clause.
std::string BuildRemovalNote(const BuildOutcome& outcome) {
    return outcome.removed ? "; the unfinished installer " + outcome.installer + " was removed"
                           : "";
}

std::string BuildStatusText(const BuildOutcome& outcome) {
    using Result = BuildOutcome::Result;
    switch (outcome.result) {
    case Result::Created: {
        const std::string what =
            outcome.isSigned ? "Signed installer created" : "Installer created";
        // No warnings gives "Installer created: PATH", one gives "Installer created, 1 warning:
        // PATH", and three give "3 warnings".
        if (outcome.warnings == 0) {
            return what + ": " + outcome.installer;
        }
        return what + ", " + std::to_string(outcome.warnings) +
               (outcome.warnings == 1 ? " warning: " : " warnings: ") + outcome.installer;
    }
    case Result::CompilerMissing:
        return "The NSIS compiler (makensis) was not found on this computer, so the installer "
               "cannot be built. " +
               kInstallNsis;
    case Result::NotStarted:
        return "The NSIS compiler could not be started (" + outcome.startError + "). " +
               kInstallNsis;
    case Result::Failed:
        return "makensis failed with exit code " + std::to_string(outcome.code) + ": " +
               outcome.firstError + BuildRemovalNote(outcome);
    case Result::Stopped:
        return outcome.removed ? "makensis stopped unexpectedly" + BuildRemovalNote(outcome) + "."
                               : "makensis stopped unexpectedly.";
    case Result::NoInstallerNamed:
        return "makensis ended without naming the installer it wrote.";
    case Result::InstallerMissing:
        return "makensis reported success, but the installer " + outcome.installer +
               " does not exist.";
    case Result::InstallerNotWritten:
        return "makensis reported success, but did not write the installer " + outcome.installer +
               ": the file there is older than this build.";
    // The path is already in the sentence, so the removal is worded here; BuildRemovalNote would
    // name it twice.
    case Result::InstallerNotProgram:
        return "makensis reported success, but " + outcome.installer + " is not a Windows program" +
               (outcome.removed ? "; it was removed." : ".");
    // Without a firstError the colon goes too: "Signing the installer failed."
    case Result::SigningFailed:
        return "Signing the installer failed" +
               (outcome.firstError.empty() ? std::string() : ": " + outcome.firstError) +
               BuildRemovalNote(outcome) + ".";
    }
    // The switch has no default, so a compiler can warn about a Result left out; only a value
    // outside the enumerators gets here.
    return {};
}

} // namespace quarix
