#include "rehearsal/InstallerTryout.h"

#include "rehearsal/WineLocation.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace quarix {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The drive the installer is on, outside drive C.
constexpr const char* kInstallerDrive = "r:";
constexpr const char* kInstallerFolder = "tryout-installer";

// A folder of its own below `base`, never one that is there already; empty when none
// can be made.
std::string MakeOwnFolder(const std::string& base) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            base + "/quarix-tryout-" + std::to_string(random() % 100000000u);
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

} // namespace

InstallerTryout::InstallerTryout(const TryoutOptions& options,
                                 const std::function<void(std::string_view)>& progress) {
    const std::string wine = options.wine.empty() ? DefaultWine() : options.wine;
    if (wine.empty() || !fs::exists(wine)) {
        failure_ = Failure::WineMissing;
        error_ = "Windows installers run here through wine, and wine was not found. Install it "
                 "(on Debian: sudo apt install wine wine64) to test installers";
        return;
    }
    if (!fs::is_regular_file(options.installer)) {
        failure_ = Failure::PrefixFailed;
        error_ = "the installer " + options.installer + " is not there";
        return;
    }
    const TemplateResult made = PrepareTemplate(
        wine, options.cacheFolder,
        [&progress](const std::string& text) {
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
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    work_ = MakeOwnFolder(base);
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
    const std::string folder = prefix_->Path() + "/" + kInstallerFolder;
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(options.installer, folder + "/" + name, error);
    if (!error) {
        fs::create_directory_symlink(std::string("../") + kInstallerFolder,
                                     prefix_->Path() + "/dosdevices/" + kInstallerDrive, error);
    }
    if (error) {
        failure_ = Failure::PrefixFailed;
        error_ =
            "cannot place " + options.installer + " in the throwaway prefix: " + error.message();
        return;
    }
    windowsInstaller_ = "R:\\" + name;
}

InstallerTryout::~InstallerTryout() {
    prefix_.reset(); // ends its processes and removes it
    if (!work_.empty()) {
        std::error_code error;
        fs::remove_all(work_, error);
    }
}

std::string InstallerTryout::PrefixPath() const {
    return prefix_ ? prefix_->Path() : std::string();
}

ProgramCall InstallerTryout::Call() const {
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
