/*
 * Prepares a throwaway wine prefix with an installer in it and builds the call that runs it. The
 * constructor does the work in order: find wine, check the installer, get the template, make a
 * work folder, copy the prefix, place the installer. The first step that fails sets failure_ and
 * error_ and returns. As it returns rather than throws, the destructor still runs and removes what
 * was made so far.
 */
#include "rehearsal/InstallerTryout.h"

#include "rehearsal/WineLocation.h"

#include <chrono>
#include <filesystem>

namespace quarix {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

} // namespace

InstallerTryout::InstallerTryout(const TryoutOptions& options,
                                 const std::function<void(std::string_view)>& progress) {
    const std::string wine = options.wine.empty() ? DefaultWine() : options.wine;
    // The value is checked as a file path, so a bare command name would not be found through PATH
    // here.
    if (wine.empty() || !fs::exists(wine)) {
        failure_ = Failure::WineMissing;
        error_ = "Windows installers run here through wine, and wine was not found. Install it "
                 "(on Debian: sudo apt install wine wine64) to test installers";
        return;
    }
    // Checked before the template, so a wrong path fails at once and not after a slow boot.
    if (!fs::is_regular_file(options.installer)) {
        failure_ = Failure::PrefixFailed;
        error_ = "the installer " + options.installer + " is not there";
        return;
    }
    const TemplateResult made = PrepareTemplate(
        wine, options.cacheFolder,
        [&progress](const std::string& text) {
            // Calling an empty std::function throws, and the progress handler is optional.
            if (progress) {
                progress(text);
            }
        },
        300s);
    if (!made.error.empty()) {
        failure_ = Failure::PrefixFailed;
        error_ = "the template Windows prefix could not be made: " + made.error;
        return;
    }
    std::string base = options.workFolder;
    work_ = MakeWorkFolder(base, "quarix-tryout");
    if (work_.empty()) {
        failure_ = Failure::PrefixFailed;
        error_ = "cannot make a folder for the throwaway prefix in " + base;
        return;
    }
    prefix_ = std::make_unique<ThrowawayPrefix>(made.wine, made.path, work_ + "/prefix");
    if (!prefix_->Error().empty()) {
        failure_ = Failure::PrefixFailed;
        error_ = prefix_->Error();
        return;
    }
    const std::string name = fs::path(options.installer).filename().string();
    const std::string folder = prefix_->AddInstallerDrive();
    std::error_code error;
    // The copy is tried only when there is a drive folder, so the message takes its reason from
    // the prefix in one case and from the copy in the other.
    if (folder.empty() || !fs::copy_file(options.installer, folder + "/" + name, error)) {
        failure_ = Failure::PrefixFailed;
        error_ = "cannot place " + options.installer + " in the throwaway prefix: " +
                 (folder.empty() ? prefix_->Error() : error.message());
        return;
    }
    // For /tmp/setup.exe this is R:\setup.exe. The letter is fixed here and has to match the drive
    // that AddInstallerDrive makes.
    windowsInstaller_ = "R:\\" + name;
}

InstallerTryout::~InstallerTryout() {
    // The prefix lies inside work_, so it goes first, before the folder around it is deleted.
    prefix_.reset(); // ends its processes and removes it
    if (!work_.empty()) {
        // With an error code remove_all reports a failed removal instead of throwing out of a
        // destructor.
        std::error_code error;
        fs::remove_all(work_, error);
    }
}

std::string InstallerTryout::PrefixPath() const {
    return prefix_ ? prefix_->Path() : std::string();
}

ProgramCall InstallerTryout::Call() const {
    // A prefix may exist although a later step failed, so both are tested; the caller then gets a
    // call with an empty program.
    if (failure_ != Failure::None || !prefix_) {
        return {};
    }
    return prefix_->WineCall({windowsInstaller_});
}

void InstallerTryout::EndAllProcesses() const {
    if (prefix_) {
        prefix_->EndAllProcesses();
    }
}

} // namespace quarix
