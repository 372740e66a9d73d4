/*
 * Rehearses an installer in a throwaway wine prefix and reports what it did. Prepare copies the
 * prefix from a template, places the installers in it, learns wine's own changes and takes the
 * baseline snapshot. Steps then runs the installs, plants user files and uninstalls; after each
 * program or planting, Record compares a new snapshot with the last one, adds the step to the
 * report and checks the user's files. Finish classifies what is installed and what remains, then
 * removes the prefix. The order matters, because later checks rely on the snapshots, uninstall
 * entries and install folder gathered by earlier steps.
 */
#include "rehearsal/Rehearsal.h"

#include "model/PathParts.h"

#include "platform/FileIo.h"
#include "rehearsal/NoiseFile.h"
#include "rehearsal/ProductPlaces.h"
#include "rehearsal/RemainderClassification.h"
#include "rehearsal/SnapshotDifference.h"
#include "rehearsal/ThrowawayPrefix.h"
#include "rehearsal/UninstallEntries.h"
#include "rehearsal/WineLocation.h"
#include "rehearsal/WineStartFailure.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace quarix {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The state of a single rehearsal. The members fill up as the run proceeds, so an object serves
// for one Run only; a second would start from used snapshots and a report that was moved away.
class RehearsalRun {
public:
    RehearsalRun(const RehearsalOptions& options, const RehearsalCallbacks& callbacks)
        : options_(options), callbacks_(callbacks) {
        report_.installer = options.installer;
        report_.olderInstallers = options.olderInstallers;
    }

    // Finish runs even when Prepare fails, since by then a work folder or a prefix may exist that
    // has to be removed.
    RehearsalReport Run() {
        if (Prepare()) {
            Steps();
        }
        Finish();
        return std::move(report_);
    }

private:
    void Say(const std::string& text) const {
        if (callbacks_.progress) {
            callbacks_.progress(text);
        }
    }
    bool Cancelled() const { return callbacks_.cancelled && callbacks_.cancelled(); }

    // Completed doubles as "nothing has ended the run yet", so the first reason given stays and a
    // later one cannot replace it.
    void End(RehearsalEnd end, std::string text) {
        if (report_.end == RehearsalEnd::Completed) {
            report_.end = end;
            report_.endText = std::move(text);
        }
    }

    // Tags the fault with the step in progress, so `currentStep_` has to be set before anything
    // that may report.
    void AddFault(FaultKind kind, std::string where, std::string reason) {
        report_.faults.push_back({kind, std::move(where), std::move(reason), currentStep_});
    }

    // Goes from cheap checks to costly work: missing files and a missing wine are found before a
    // template is made or a prefix copied. On false, End has already recorded why.
    bool Prepare() {
        for (const std::string& installer : Installers()) {
            if (!fs::is_regular_file(installer)) {
                End(RehearsalEnd::PrefixFailed, "the installer " + installer + " is not there");
                return false;
            }
        }
        const std::string wine = options_.wine.empty() ? DefaultWine() : options_.wine;
        if (wine.empty() || !fs::exists(wine)) {
            End(RehearsalEnd::WineMissing,
                "wine was not found; install it (on Debian: sudo apt install wine wine64) to "
                "rehearse installers");
            return false;
        }
        // Making the template gets at least 120 seconds even if steps are given less: a step limit
        // of 30 gives 120, one of 300 gives 300.
        const TemplateResult made = PrepareTemplate(
            wine, options_.cacheFolder, [this](const std::string& text) { Say(text); },
            std::max(options_.stepTimeLimit, std::chrono::seconds(120)));
        report_.templateBooted = made.booted;
        if (!made.error.empty()) {
            End(RehearsalEnd::PrefixFailed,
                "the template Windows prefix could not be made: " + made.error);
            return false;
        }
        if (!MakeWorkFolder()) {
            return false;
        }
        Say("Copying the template Windows prefix...");
        // Uses the wine that the template reports, not the path looked up above. The prefix lies
        // inside the work folder, which Finish relies on when it cleans up.
        prefix_ = std::make_unique<ThrowawayPrefix>(made.wine, made.path, work_ + "/prefix");
        if (!prefix_->Error().empty()) {
            End(RehearsalEnd::PrefixFailed, prefix_->Error());
            return false;
        }
        if (!PlaceInstallers()) {
            return false;
        }
        // Processes are ended before the first snapshot, so that programs left over from the
        // preparation do not change files while it is taken.
        prefix_->EndAllProcesses();
        current_ = TakeSnapshot(prefix_->Path());
        // Wine writes some files and values of its own whenever a program starts; runs
        // of a program that does nothing show which, once for each template.
        const std::string noiseFile = made.path + ".noise";
        // Stored noise is used only with a template that was already there. One that has just been
        // booted is measured afresh, because a noise file beside it would describe an earlier
        // template.
        if (std::optional<WineNoise> known =
                made.booted ? std::nullopt : ReadNoiseFile(noiseFile)) {
            noise_ = std::move(*known);
        } else {
            Say("Measuring what wine changes by itself (once for this template)...");
            // Each round is compared with the state the round before left, and the differences add
            // up in `noise_`. A file that wine touches only at the second start is thus caught
            // too.
            for (int round = 0; round < 2; ++round) {
                prefix_->RunWine({"cmd", "/c", "exit"}, 60s, callbacks_.cancelled);
                Snapshot after = TakeSnapshot(prefix_->Path(), &current_);
                noise_.Add(CompareSnapshots(current_, after));
                current_ = std::move(after);
            }
            // A cancelled measurement may be incomplete, and writing it would pass the gap on to
            // later rehearsals with this template.
            if (!Cancelled()) {
                WriteNoiseFile(noiseFile, noise_);
            }
        }
        // Taken after the noise runs, so what they changed belongs to the starting state and is
        // not put down to the product.
        baseline_ = current_;
        if (Cancelled()) {
            End(RehearsalEnd::Cancelled, "cancelled");
            return false;
        }
        return true;
    }

    bool MakeWorkFolder() {
        std::string base = options_.workFolder;
        // The qualification is needed: inside the class the plain name means this member, which
        // hides the free function.
        work_ = quarix::MakeWorkFolder(base, "quarix-rehearsal");
        if (work_.empty()) {
            End(RehearsalEnd::PrefixFailed,
                "cannot make a folder for the throwaway prefix in " + base);
            return false;
        }
        return true;
    }

    // Older installers come first, in the order given, and the one under test is last.
    // PlaceInstallers fills `windowsInstallers_` in the same order, so an index means the same
    // installer in both.
    std::vector<std::string> Installers() const {
        std::vector<std::string> all = options_.olderInstallers;
        all.push_back(options_.installer);
        return all;
    }

    // Each installer in a numbered folder of the installers' drive, under its own name.
    bool PlaceInstallers() {
        installerFolder_ = prefix_->AddInstallerDrive();
        if (installerFolder_.empty()) {
            End(RehearsalEnd::PrefixFailed, prefix_->Error());
            return false;
        }
        std::error_code error;
        const std::vector<std::string> all = Installers();
        for (size_t i = 0; i < all.size(); ++i) {
            // The number keeps installers of the same name apart: two files called setup.exe
            // become R:\1\setup.exe and R:\2\setup.exe.
            const std::string into = installerFolder_ + "/" + std::to_string(i + 1);
            fs::create_directories(into, error);
            // A folder that could not be made shows up here as a failed copy, which sets the same
            // error.
            fs::copy_file(all[i], into + "/" + std::string(FileNamePart(all[i])), error);
            if (error) {
                End(RehearsalEnd::PrefixFailed,
                    "cannot copy " + all[i] + " into the prefix: " + error.message());
                return false;
            }
            windowsInstallers_.push_back(std::string("R:\\") + std::to_string(i + 1) + "\\" +
                                         std::string(FileNamePart(all[i])));
        }
        return true;
    }

    // With older installers the order is older installs, planting, upgrade, uninstall, so the
    // user's files must outlast the upgrade as well. Without them it is install, planting,
    // uninstall. A failed install ends the sequence at once.
    void Steps() {
        const std::vector<std::string> all = Installers();
        // Stops one short of the end, since the last installer is the one under test.
        for (size_t i = 0; i + 1 < all.size(); ++i) {
            if (!Install(StepKind::InstallOlder, i)) {
                return;
            }
        }
        // The folder is known only now, from the uninstall entry that Record saw. The list is made
        // before Plant, so planted files do not count as the older version's.
        const std::string installFolder = LowerName(installFolder_);
        for (const auto& [path, state] : current_.files) {
            if (IsAtOrBelow(path, installFolder)) {
                olderFiles_.insert(path);
            }
        }
        const bool upgrade = all.size() > 1;
        if (upgrade) {
            Plant();
        }
        if (!Install(upgrade ? StepKind::Upgrade : StepKind::Install, all.size() - 1)) {
            return;
        }
        // Copied before the planting of a plain install, so the user's files are absent from it.
        // After an upgrade they are already in it, and Inputs names them as the user's.
        afterInstall_ = current_;
        if (!upgrade) {
            Plant();
        }
        Uninstall();
    }

    // Runs a step's program and records what it changed; false when the rehearsal cannot
    // go on.
    bool RunStep(StepKind kind, const std::string& title, const std::string& program,
                 std::vector<std::string> arguments, const std::string& shownProgram = {}) {
        // Set before the program runs, because Record further down may already report faults under
        // this title.
        currentStep_ = title;
        Say(title + "...");
        StepReport step;
        step.kind = kind;
        step.title = title;
        // When a batch file starts the installer, the report and the faults should name the
        // installer and not cmd.
        const std::string shown = shownProgram.empty() ? program : shownProgram;
        step.program = shown;
        arguments.insert(arguments.begin(), program);
        const auto start = std::chrono::steady_clock::now();
        const PrefixRun run =
            prefix_->RunWine(arguments, options_.stepTimeLimit, callbacks_.cancelled);
        step.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        step.ran = run.started;
        step.exitCode = run.exitCode;
        step.timedOut = run.timedOut;
        step.output = run.output;
        // Recorded before the outcome is judged, so that a step that failed, timed out or was
        // cancelled still has its changes in the report.
        Record(step);
        if (run.cancelled) {
            End(RehearsalEnd::Cancelled, "cancelled");
            return false;
        }
        // Tested before the start and the exit code, which would otherwise blame the installer for
        // something the wine setup lacks.
        if (SaysCannotStart32Bit(run.output)) {
            End(RehearsalEnd::Cannot32Bit,
                Cannot32BitText(std::string(FileNamePart(shown))) + ", then rehearse again");
            return false;
        }
        // From here on the failures are faults of the program: false stops the remaining steps,
        // but `end` stays Completed.
        if (!run.started) {
            AddFault(FaultKind::StepFailed, shown, "it could not be started: " + run.output);
            return false;
        }
        if (run.timedOut) {
            AddFault(FaultKind::StepTimedOut, shown,
                     "it was still running after " +
                         std::to_string(options_.stepTimeLimit.count()) + " seconds and was ended");
            return false;
        }
        if (run.exitCode != 0) {
            AddFault(FaultKind::StepFailed, shown,
                     "it ended with exit code " + std::to_string(run.exitCode));
            return false;
        }
        return true;
    }

    // Takes the snapshot after a step and puts its changes into the report.
    void Record(StepReport& step) {
        Snapshot after = TakeSnapshot(prefix_->Path(), &current_);
        // Leaves out wine's own changes, so the step shows what its program did.
        SnapshotDifference difference = CompareSnapshots(current_, after, noise_);
        step.files = std::move(difference.files);
        step.registry = std::move(difference.registry);
        step.links = std::move(difference.links);
        // Filled for planting too, which lets Uninstall look at the last step whichever kind it
        // was.
        step.uninstallEntries = ProductEntries(after);
        current_ = std::move(after);
        // Only installs teach new entries. An entry seen before, matched by its key, is not added
        // again, and entries an uninstall removes stay known for CheckPlaces.
        if (step.kind != StepKind::Uninstall && step.kind != StepKind::PlantUserData) {
            for (const UninstallEntry& entry : step.uninstallEntries) {
                if (std::none_of(
                        knownEntries_.begin(), knownEntries_.end(),
                        [&entry](const UninstallEntry& known) { return known.key == entry.key; })) {
                    knownEntries_.push_back(entry);
                }
            }
            // With several entries the last one decides the folder. A step without any keeps the
            // folder found earlier.
            if (!step.uninstallEntries.empty()) {
                installFolder_ = InstallFolderOf(step.uninstallEntries.back());
                report_.installFolder = installFolder_;
            }
        }
        // `step` is moved from here, so the checks below read it back from the report. They come
        // after the folder and the entries are updated, because CheckPlaces judges by both.
        report_.steps.push_back(std::move(step));
        // Planting is the rehearsal's own doing and would otherwise be reported as changes outside
        // the product's places.
        if (report_.steps.back().kind != StepKind::PlantUserData) {
            CheckPlaces(report_.steps.back());
        }
        CheckUserData();
    }

    // The Add/Remove entries the product's installers made: those the prefix did not have.
    std::vector<UninstallEntry> ProductEntries(const Snapshot& snapshot) const {
        // Entries that were in the baseline belong to the prefix, and without this filter they
        // could be mistaken for the product's and uninstalled.
        std::vector<UninstallEntry> entries;
        for (UninstallEntry& entry : UninstallEntriesIn(snapshot)) {
            if (!baseline_.registry.contains(LowerName(entry.key))) {
                entries.push_back(std::move(entry));
            }
        }
        return entries;
    }

    bool Install(StepKind kind, size_t index) {
        // NSIS installers take /S as the switch for a silent run; without it they would open their
        // windows and wait for input until the time limit.
        std::vector<std::string> arguments{"/S"};
        if (!options_.installDir.empty()) {
            arguments.push_back("/D=" + options_.installDir);
        }
        const std::string name(FileNamePart(Installers()[index]));
        const std::string title = kind == StepKind::InstallOlder ? "Install the older " + name
                                  : kind == StepKind::Upgrade    ? "Upgrade with " + name
                                                                 : "Install " + name;
        std::string program = windowsInstallers_[index];
        if (options_.installDir.find(' ') != std::string::npos) {
            // NSIS reads the folder after /D= to the end of its command line, unquoted;
            // wine would quote an argument with blanks. A batch file passes the line as
            // it is written.
            const std::string batch = "install-" + std::to_string(index + 1) + ".bat";
            try {
                // The last line hands the installer's exit code on, so RunStep judges the
                // installer and not the batch file. For the folder C:\My App the first line ends
                // in /S /D=C:\My App, without quotes around the folder.
                WriteFileReplacing(installerFolder_ + "/" + batch,
                                   "@\"" + program + "\" /S /D=" + options_.installDir +
                                       "\r\n@exit /b %ERRORLEVEL%\r\n");
            } catch (const std::exception& failure) {
                End(RehearsalEnd::PrefixFailed, failure.what());
                return false;
            }
            // Replaces the switches collected above, which the batch file now carries itself.
            arguments = {"/c", std::string("R:\\") + batch};
            if (!RunStep(kind, title, "cmd", arguments, program)) {
                return false;
            }
        } else if (!RunStep(kind, title, program, arguments)) {
            return false;
        }
        // Refers into the step just recorded, so no further step may be added while it is in use.
        const std::vector<UninstallEntry>& entries = report_.steps.back().uninstallEntries;
        // Stops the run, because Uninstall has only these entries to find the uninstaller by.
        // Several entries are a fault as well, but the rehearsal goes on.
        if (entries.empty()) {
            AddFault(FaultKind::NoUninstallEntry, {},
                     "the install left no Add/Remove programs entry, so it cannot be uninstalled");
            return false;
        }
        if (entries.size() > 1) {
            std::string keys;
            for (const UninstallEntry& entry : entries) {
                keys += (keys.empty() ? "" : ", ") + entry.key;
            }
            AddFault(FaultKind::SeveralUninstallEntries, keys,
                     std::to_string(entries.size()) +
                         " Add/Remove programs entries for the product; Windows would list it " +
                         std::to_string(entries.size()) + " times");
        }
        if (kind == StepKind::Upgrade) {
            CheckOlderFiles();
        }
        return true;
    }

    // A document of the user's own in the install folder, in a folder below it, in the
    // profile's Documents and on its desktop; and an edit of each kept file.
    void Plant() {
        currentStep_ = "Plant user data";
        Say("Planting the user's own files...");
        StepReport step;
        step.kind = StepKind::PlantUserData;
        step.title = currentStep_;
        const std::string install = PrefixUnixPath(prefix_->Path(), installFolder_);
        std::vector<std::string> planted;
        // A file that cannot be written is left out of `planted`, so it is not later reported as
        // deleted by the product.
        auto plant = [&](const std::string& windowsPath, const std::string& text) {
            const std::string unix = PrefixUnixPath(prefix_->Path(), windowsPath);
            std::error_code error;
            fs::create_directories(fs::path(unix).parent_path(), error);
            try {
                WriteFileReplacing(unix, text);
                planted.push_back(LowerName(windowsPath));
            } catch (const std::exception&) {
            }
        };
        // Without a known install folder only the profile's files are planted.
        if (!installFolder_.empty() && fs::is_directory(install)) {
            plant(installFolder_ + "\\My own notes.txt",
                  "Notes the user wrote, kept beside the program.\r\n");
            // A folder of the product's own when it has one, else one the user made.
            std::string below = "My files";
            // Takes the first real folder the listing gives, in whatever order that is. Links are
            // passed over, so that the file is not written through one to some other place.
            for (const auto& entry : fs::directory_iterator(install)) {
                if (entry.is_directory() && !entry.is_symlink()) {
                    below = entry.path().filename().string();
                    break;
                }
            }
            plant(installFolder_ + "\\" + below + "\\My own data.txt",
                  "Data the user keeps there.\r\n");
        }
        const std::string profile = ProfileFolder();
        if (!profile.empty()) {
            plant(profile + "\\Documents\\My letter.txt", "A letter of the user's.\r\n");
            plant(profile + "\\Desktop\\My list.txt", "A list on the user's desktop.\r\n");
        }
        std::vector<std::string> edited;
        // Only kept files that the installer really put there are edited. The line is added at the
        // end, so the product's own content stays and any later rewrite shows as a changed state.
        for (const std::string& kept : options_.keptFiles) {
            const std::string windowsPath = installFolder_ + "\\" + kept;
            const std::string unix = PrefixUnixPath(prefix_->Path(), windowsPath);
            if (!fs::is_regular_file(unix)) {
                continue;
            }
            try {
                WriteFileReplacing(unix, ReadWholeFile(unix) + "\r\n; changed by the user\r\n");
                edited.push_back(LowerName(windowsPath));
            } catch (const std::exception&) {
            }
        }
        // Makes the planted and edited files part of `current_`, so the next step's differences
        // start after them. The states to guard are read from that same snapshot below, which must
        // therefore hold each path that was written.
        Record(step);
        for (const std::string& path : planted) {
            userFiles_[path] = current_.files.at(path);
            plantedFiles_.insert(path);
        }
        for (const std::string& path : edited) {
            keptEdits_[path] = current_.files.at(path);
        }
    }

    std::string ProfileFolder() const {
        std::error_code error;
        // The first folder other than Public is taken as the user's. If the users folder cannot be
        // read, the loop does not run and the result is empty, which makes Plant skip the profile.
        for (const auto& entry :
             fs::directory_iterator(prefix_->Path() + "/drive_c/users", error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && name != "Public") {
                return "C:\\users\\" + name;
            }
        }
        return {};
    }

    void Uninstall() {
        if (knownEntries_.empty()) {
            return;
        }
        // Prefers what the last step still shows over an entry known from earlier. It is a copy,
        // because RunStep adds a step to the report and may move the ones already there.
        const UninstallEntry entry = report_.steps.back().uninstallEntries.empty()
                                         ? knownEntries_.back()
                                         : report_.steps.back().uninstallEntries.back();
        const UninstallCommand command = SplitUninstallCommand(entry.uninstallCommand);
        std::vector<std::string> arguments = command.arguments;
        // Added after the arguments from the entry's own command, so the uninstaller keeps those
        // and runs silently.
        arguments.push_back("/S");
        if (!RunStep(StepKind::Uninstall, "Uninstall through " + entry.key, command.program,
                     arguments)) {
            return;
        }
        // Reached only if the uninstaller ended well; Finish classifies a remainder only then, as
        // files left by a failed run would say nothing.
        uninstalled_ = true;
    }

    // After each step: the user's files are as planted, the edits of kept files are there.
    void CheckUserData() {
        // A file that was reported is dropped from the map, so one loss gives one fault and not
        // another after each later step.
        for (auto it = userFiles_.begin(); it != userFiles_.end();) {
            const auto now = current_.files.find(it->first);
            const std::string where = Spelled(it->first);
            if (now == current_.files.end()) {
                AddFault(FaultKind::UserFileDeleted, where, "the user's own file was deleted");
                it = userFiles_.erase(it);
            } else if (!SameFileState(it->second, now->second)) {
                AddFault(FaultKind::UserFileChanged, where, "the user's own file was changed");
                it = userFiles_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = keptEdits_.begin(); it != keptEdits_.end();) {
            const auto now = current_.files.find(it->first);
            // Removal counts as much as a change: a kept file has to outlast the uninstall with
            // the user's edit in it.
            if (now == current_.files.end() || !SameFileState(it->second, now->second)) {
                AddFault(FaultKind::KeptFileOverwritten, Spelled(it->first),
                         now == current_.files.end()
                             ? "a kept file that the user had edited was removed"
                             : "a kept file that the user had edited was overwritten");
                it = keptEdits_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Finds the readable spelling for a lower-case path. A file that is gone is missing from
    // `current_`, and one that came after the start is missing from `baseline_`, so the recorded
    // changes are searched next. The lower-case path is the last resort.
    std::string Spelled(const std::string& lowerPath) const {
        for (const Snapshot* snapshot : {&current_, &baseline_}) {
            const auto found = snapshot->spelling.find(lowerPath);
            if (found != snapshot->spelling.end()) {
                return found->second;
            }
        }
        for (const StepReport& step : report_.steps) {
            for (const FileChange& change : step.files) {
                if (LowerName(change.path) == lowerPath) {
                    return change.path;
                }
            }
        }
        return lowerPath;
    }

    void CheckPlaces(const StepReport& step) {
        const ProductPlaces places(installFolder_, knownEntries_);
        for (const FileChange& change : step.files) {
            // Changes to planted files are left to CheckUserData, which reports them as the user's
            // loss instead.
            if (!places.HoldsFile(change.path) && !plantedFiles_.contains(LowerName(change.path))) {
                AddFault(FaultKind::ChangeOutsidePlaces, change.path,
                         std::string("a ") + (change.isFolder ? "folder" : "file") +
                             " outside the product's places was " + ChangeKindName(change.kind));
            }
        }
        for (const RegistryChange& change : step.registry) {
            // A newly added key has a test of its own; changed or removed keys and all values go
            // by the other one.
            const bool held = change.isKey && change.kind == ChangeKind::Added
                                  ? places.HoldsAddedKey(change.key)
                                  : places.HoldsRegistryKey(change.key);
            if (!held) {
                AddFault(FaultKind::ChangeOutsidePlaces,
                         change.isKey ? change.key : change.key + "\\" + change.value,
                         std::string("a registry ") + (change.isKey ? "key" : "value") +
                             " outside the product's keys was " + ChangeKindName(change.kind));
            }
        }
    }

    // After the upgrade: a file below the install folder that only the older version
    // installed is still there.
    void CheckOlderFiles() {
        if (options_.productFiles.empty()) {
            return; // found after the uninstall instead
        }
        // What the new version may own, in lower case: the listed files, and the uninstaller that
        // its entry names, which the list need not contain.
        std::set<std::string> product;
        const std::string folder = LowerName(installFolder_);
        for (const std::string& file : options_.productFiles) {
            product.insert(LowerName(installFolder_ + "\\" + file));
        }
        for (const UninstallEntry& entry : report_.steps.back().uninstallEntries) {
            product.insert(LowerName(SplitUninstallCommand(entry.uninstallCommand).program));
        }
        // Skips paths that are gone, folders, the new version's files and those the user planted
        // or edited. What remains came from an older install and was left behind.
        for (const std::string& path : olderFiles_) {
            const auto now = current_.files.find(path);
            if (now == current_.files.end() || now->second.isFolder || product.contains(path) ||
                plantedFiles_.contains(path) || keptEdits_.contains(path) ||
                !IsAtOrBelow(path, folder)) {
                continue;
            }
            // Remembered so that Finish does not report the same file a second time after the
            // uninstall.
            olderReported_.insert(path);
            AddFault(FaultKind::OlderVersionFileLeft, Spelled(path),
                     "a file of the older version was left after the upgrade");
        }
    }

    // Copes with a run that stopped anywhere: without a prefix only the work folder is removed,
    // and without a finished install or uninstall the matching list stays empty.
    void Finish() {
        if (prefix_) {
            if (!options_.keepPrefix.empty()) {
                // A failure to keep the prefix is only mentioned as progress; `keptPrefix` is set
                // on success alone.
                if (prefix_->KeepAt(options_.keepPrefix)) {
                    report_.keptPrefix = options_.keepPrefix;
                } else {
                    Say(prefix_->Error());
                }
            }
            if (afterInstall_ && report_.end != RehearsalEnd::Cannot32Bit) {
                // Only the items are taken here. Faults are taken from the classification after
                // the uninstall, when files left over mean something.
                Classified classified = ClassifyRemainder(Inputs(*afterInstall_));
                report_.installed = std::move(classified.items);
            }
            if (uninstalled_) {
                Classified classified = ClassifyRemainder(Inputs(current_));
                report_.remainder = std::move(classified.items);
                for (Fault& fault : classified.faults) {
                    if (fault.kind == FaultKind::OlderVersionFileLeft &&
                        olderReported_.contains(LowerName(fault.where))) {
                        continue;
                    }
                    // Names the uninstall, the last step to have set the title.
                    fault.step = currentStep_;
                    report_.faults.push_back(std::move(fault));
                }
            }
            // The prefix object goes first, because its folder lies inside the work folder that is
            // deleted next.
            prefix_.reset();
        }
        if (!work_.empty()) {
            std::error_code error;
            // Takes an error code so that a folder that resists deletion does not throw away the
            // finished report.
            fs::remove_all(work_, error);
        }
    }

    // Tells the two states apart by address: only `current_` itself counts as after the uninstall,
    // so a caller must not pass a copy of it.
    RemainderInputs Inputs(const Snapshot& state) const {
        RemainderInputs inputs{baseline_, state, noise_, {}, {}, {}, {}, false};
        inputs.installFolder = installFolder_;
        inputs.userFiles = plantedFiles_;
        for (const std::string& kept : options_.keptFiles) {
            inputs.keptFiles.insert(LowerName(installFolder_ + "\\" + kept));
        }
        inputs.olderFiles = olderFiles_;
        // After the install nothing is left behind yet: it is all the product's.
        inputs.afterUninstall = &state == &current_ && uninstalled_;
        return inputs;
    }

    // Both references are borrowed, so the caller's objects have to outlive the run.
    const RehearsalOptions& options_;
    const RehearsalCallbacks& callbacks_;
    RehearsalReport report_;
    std::string work_;
    std::unique_ptr<ThrowawayPrefix> prefix_;
    std::vector<std::string> windowsInstallers_;
    std::string installerFolder_; // the R: drive's folder, Linux path
    WineNoise noise_;
    // The state before the first installer, left unchanged once Prepare is done.
    Snapshot baseline_;
    // The state after the latest step, against which the next one is compared.
    Snapshot current_;
    std::optional<Snapshot> afterInstall_;
    std::string currentStep_;
    // As a Windows path, spelled as the entry gives it; empty until an install has left an entry.
    std::string installFolder_;
    std::vector<UninstallEntry> knownEntries_;
    std::map<std::string, FileState> userFiles_; // as planted, by lower-case path
    std::map<std::string, FileState> keptEdits_; // as edited, by lower-case path
    std::set<std::string> plantedFiles_;         // every planted file, whatever became of it
    std::set<std::string> olderFiles_;    // below the install folder after the older installs
    std::set<std::string> olderReported_; // older files already named after the upgrade
    bool uninstalled_ = false;
};

} // namespace

// Builds a new run for each call, so no state passes from one rehearsal to the next except the
// template and its noise file.
RehearsalReport Rehearse(const RehearsalOptions& options, const RehearsalCallbacks& callbacks) {
    return RehearsalRun(options, callbacks).Run();
}

} // namespace quarix
