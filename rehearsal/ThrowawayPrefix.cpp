#include "rehearsal/ThrowawayPrefix.h"

#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "platform/LimitedRun.h"
#include "rehearsal/UserFolders.h"
#include "rehearsal/WineStartFailure.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace quarix {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Written into a template once it has booted and its links are cut; it names the loader
// that booted it, so later rehearsals use the same, and that loader's version: a newer
// wine would update every copy of an older template on its first start, and those
// changes would count as the installer's.
constexpr const char* kBootedMarker = "quarix-template-booted";

std::string WineServerBeside(const std::string& wine) {
    return fs::path(wine).replace_filename("wineserver").string();
}

// What every program of a throwaway prefix runs with: that prefix and no other, wine's
// diagnostics off, no offer to download its browser or .NET engine, no menu entries in
// the home folder for the links an installer makes (wine's menu builder writes them to
// ~/.local/share/applications), and no display, so that a silent step never waits on a
// window.
ProgramCall InPrefix(const std::string& program, std::vector<std::string> arguments,
                     const std::string& prefix) {
    return {program,
            std::move(arguments),
            {{"WINEPREFIX", prefix},
             {"WINEDEBUG", "-all"},
             {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"}}};
}

const RunLimits& NoDisplay() {
    static const RunLimits limits{0ms, {}, {"DISPLAY", "WAYLAND_DISPLAY"}};
    return limits;
}

RunLimits Limited(std::chrono::seconds timeLimit, const std::function<bool()>& cancelled) {
    RunLimits limits = NoDisplay();
    limits.timeLimit = timeLimit;
    limits.cancelled = cancelled;
    return limits;
}

void EndProcesses(const std::string& wine, const std::string& prefix) {
    RunWithLimits(InPrefix(WineServerBeside(wine), {"-k"}, prefix), Limited(60s, {}));
}

// Waits until every process of the prefix has ended; false when they outlast the limit.
bool WaitForProcesses(const std::string& wine, const std::string& prefix,
                      std::chrono::seconds timeLimit, const std::function<bool()>& cancelled) {
    const LimitedRun wait = RunWithLimits(InPrefix(WineServerBeside(wine), {"-w"}, prefix),
                                          Limited(timeLimit, cancelled));
    return !wait.timedOut && !wait.cancelled;
}

bool LooksWhole(const std::string& path) {
    return fs::is_regular_file(path + "/system.reg") && fs::is_regular_file(path + "/user.reg") &&
           fs::is_directory(path + "/drive_c/windows/system32") &&
           fs::is_regular_file(path + "/" + kBootedMarker) && !HasLinksToHome(path);
}

std::string WineVersion(const std::string& wine) {
    const LimitedRun run = RunWithLimits({wine, {"--version"}, {}}, Limited(30s, {}));
    std::string version = run.output;
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) {
        version.pop_back();
    }
    return version.substr(0, version.find('\n'));
}

std::string ReadMarker(const std::string& path) {
    try {
        return ReadWholeFile(path + "/" + kBootedMarker);
    } catch (const std::exception&) {
        return {};
    }
}

// Boots a new prefix at `path` with `wine`; empty text when it works.
std::string Boot(const std::string& wine, const std::string& path, std::chrono::seconds timeLimit) {
    std::error_code error;
    fs::remove_all(path, error);
    fs::remove(path + ".noise", error); // measured on the template that goes
    fs::create_directories(path, error);
    const LimitedRun boot =
        RunWithLimits(InPrefix(wine, {"wineboot", "-i"}, path), Limited(timeLimit, {}));
    const bool settled = WaitForProcesses(wine, path, timeLimit, {});
    if (!settled) {
        EndProcesses(wine, path);
    }
    if (boot.timedOut || !settled) {
        return "wineboot did not finish within " + std::to_string(timeLimit.count()) + " seconds";
    }
    if (!boot.outcome.Succeeded()) {
        return "wineboot failed (" +
               (boot.outcome.startError.empty() ? "exit " + std::to_string(boot.outcome.exitCode)
                                                : boot.outcome.startError) +
               "): " + boot.output;
    }
    if (std::string cut = CutLinksToHome(path); !cut.empty()) {
        return cut;
    }
    return {};
}

} // namespace

std::string RehearsalCacheFolder(const std::string& cacheFolder) {
    if (!cacheFolder.empty()) {
        return cacheFolder;
    }
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        return (fs::path(xdg) / "quarix").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : "/tmp") / ".cache" / "quarix").string();
}

std::string MakeWorkFolder(std::string& base, const std::string& name) {
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            base + "/" + name + "-" + std::to_string(random() % 100000000u);
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

TemplateResult PrepareTemplate(const std::string& wine, const std::string& cacheFolder,
                               const std::function<void(const std::string&)>& onBoot,
                               std::chrono::seconds timeLimit) {
    TemplateResult result;
    result.wine.wine = wine;
    const std::string folder = RehearsalCacheFolder(cacheFolder);
    result.path = folder + "/wine-template-win64";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        result.error = "cannot make the cache folder " + folder + ": " + error.message();
        return result;
    }
    // Rehearsals that start together boot the template once: the others wait here.
    const std::string lockPath = folder + "/wine-template-win64.lock";
    FileLock lock;
    try {
        if (!fs::exists(lockPath)) {
            WriteFileReplacing(lockPath, std::string_view());
        }
        lock = LockFileForWriting(
            lockPath, std::chrono::duration_cast<std::chrono::milliseconds>(timeLimit + 60s));
    } catch (const std::exception& failure) {
        result.error = failure.what();
        return result;
    }
    std::string why = "Booting the template Windows prefix (once; later rehearsals copy it)...";
    if (LooksWhole(result.path)) {
        const std::string marker = ReadMarker(result.path);
        const std::string loader = marker.substr(0, marker.find('\n'));
        const std::string version = marker.find('\n') == std::string::npos
                                        ? std::string()
                                        : marker.substr(marker.find('\n') + 1);
        if (!loader.empty() && fs::is_regular_file(loader) && version == WineVersion(loader)) {
            result.wine = {loader, loader != wine};
            return result;
        }
        why = "The cached template Windows prefix was made by another wine; booting it again "
              "(once)...";
    } else if (fs::exists(result.path)) {
        why = "The cached template Windows prefix looks broken; booting it again (once)...";
    }
    if (onBoot) {
        onBoot(why);
    }
    result.booted = true;
    result.error = Boot(wine, result.path, timeLimit);
    if (SaysCannotStart32Bit(result.error)) {
        // This kernel starts no 32-bit programs, and Debian's wine starts the 32-bit
        // loader first; the 64-bit loader beside it runs 64-bit installers.
        for (const std::string& candidate : {fs::path(wine).replace_filename("wine64").string(),
                                             std::string("/usr/lib/wine/wine64")}) {
            if (fs::is_regular_file(candidate) && Boot(candidate, result.path, timeLimit).empty()) {
                result.error.clear();
                result.wine = {candidate, true};
                break;
            }
        }
    }
    if (result.error.empty()) {
        try {
            WriteFileReplacing(result.path + "/" + kBootedMarker,
                               result.wine.wine + "\n" + WineVersion(result.wine.wine));
        } catch (const std::exception& failure) {
            result.error = failure.what();
        }
    }
    return result;
}

ThrowawayPrefix::ThrowawayPrefix(const WineProgram& wine, const std::string& templatePath,
                                 const std::string& path)
    : wine_(wine), path_(path) {
    std::error_code error;
    fs::copy(templatePath, path_, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error) {
        error_ = "cannot copy the template prefix " + templatePath + " to " + path_ + ": " +
                 error.message();
        return;
    }
    fs::remove(path_ + "/" + kBootedMarker, error);
    // Drive Z: is the whole Linux file system, the home folder included, and the other
    // drives wine maps lead out of the prefix too: an installer that deletes there would
    // reach the user's own files. Only drive C stays; the installers come from a drive of
    // their own (AddInstallerDrive).
    for (const auto& drive : fs::directory_iterator(path_ + "/dosdevices", error)) {
        if (drive.path().filename() != "c:") {
            std::error_code ignored;
            fs::remove(drive.path(), ignored);
        }
    }
    // A wine that finds its files newer than the prefix updates the prefix, and that links
    // the empty user folders to the home folder again; the template's wine version is
    // pinned by its marker, so the copy is never updated.
    try {
        WriteFileReplacing(path_ + "/.update-timestamp", "disable\n");
    } catch (const std::exception& failure) {
        error_ = failure.what();
        return;
    }
    error_ = CutLinksToHome(path_);
}

ThrowawayPrefix::~ThrowawayPrefix() {
    if (!fs::exists(path_)) {
        return;
    }
    EndAllProcesses();
    if (!kept_) {
        std::error_code error;
        fs::remove_all(path_, error);
    }
}

PrefixRun ThrowawayPrefix::RunWine(const std::vector<std::string>& arguments,
                                   std::chrono::seconds timeLimit,
                                   const std::function<bool()>& cancelled) const {
    const auto start = std::chrono::steady_clock::now();
    const LimitedRun run =
        RunWithLimits(InPrefix(wine_.wine, arguments, path_), Limited(timeLimit, cancelled));
    PrefixRun result;
    result.started = run.outcome.end != ProcessOutcome::End::NotStarted;
    result.exitCode = run.outcome.end == ProcessOutcome::End::Exited ? run.outcome.exitCode : -1;
    result.timedOut = run.timedOut;
    result.cancelled = run.cancelled;
    result.output = run.outcome.startError.empty() ? run.output : run.outcome.startError;
    if (run.timedOut || run.cancelled) {
        EndAllProcesses();
        return result;
    }
    // What the program left running (an uninstaller's copy of itself) shares its limit.
    const auto used =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const auto left = std::max(timeLimit - used, std::chrono::seconds(5));
    if (!WaitForProcesses(wine_.wine, path_, left, cancelled)) {
        result.cancelled = cancelled && cancelled();
        result.timedOut = !result.cancelled;
        EndAllProcesses();
    }
    return result;
}

ProgramCall ThrowawayPrefix::WineCall(std::vector<std::string> arguments) const {
    return InPrefix(wine_.wine, std::move(arguments), path_);
}

std::string ThrowawayPrefix::AddInstallerDrive() {
    constexpr const char* kFolder = "installers";
    const std::string folder = path_ + "/" + kFolder;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error) {
        fs::create_directory_symlink(std::string("../") + kFolder, path_ + "/dosdevices/r:", error);
    }
    if (error) {
        error_ = "cannot give the prefix its installers' drive: " + error.message();
        return {};
    }
    return folder;
}

void ThrowawayPrefix::EndAllProcesses() const {
    EndProcesses(wine_.wine, path_);
}

bool ThrowawayPrefix::KeepAt(const std::string& folder) {
    EndAllProcesses();
    std::error_code error;
    if (fs::exists(folder, error)) {
        error_ = "cannot keep the prefix at " + folder + ": something is there already";
        return false;
    }
    fs::rename(path_, folder, error);
    if (error) {
        // Another file system: copy, then remove the original.
        error.clear();
        fs::copy(path_, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 error);
        if (error) {
            error_ = "cannot keep the prefix at " + folder + ": " + error.message();
            return false;
        }
        fs::remove_all(path_, error);
    }
    path_ = folder;
    kept_ = true;
    return true;
}

} // namespace quarix
