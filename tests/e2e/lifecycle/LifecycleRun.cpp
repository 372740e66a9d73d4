#include "tests/e2e/lifecycle/LifecycleRun.h"

#include "platform/WineRunner.h"
#include "rehearsal/ProductPlaces.h"
#include "rehearsal/RegistryFile.h"
#include "rehearsal/ShellLink.h"
#include "rehearsal/Snapshot.h"
#include "rehearsal/SnapshotDifference.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace quarix::testing {

namespace fs = std::filesystem;

namespace {

// Longer than any step of these small products takes, even on a slow machine.
constexpr std::chrono::seconds kStepLimit{300};

bool NeverCancelled() {
    return false;
}

constexpr const char* kUninstallKeys = "Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Windows compares names without letter case; the generated names vary only ASCII letters.
std::string Key(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string JoinWindows(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "\\" + name;
}

// The folders a relative path lies in: "a\b\c.txt" -> "a", "a\b".
std::vector<std::string> FoldersOf(const std::string& path) {
    std::vector<std::string> folders;
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
        folders.push_back(path.substr(0, at));
    }
    return folders;
}

// The files begin with a line that says whose they are ("file 3 of version 2.0").
std::string FirstLine(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\n'));
}

// Writes as the user's editor does; empty text when it worked.
std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return out ? std::string() : "the test could not write " + path;
}

// A file the model expects, by its path below its folder.
struct ExpectedFile {
    enum class Owner { Product, Kept, User };
    Owner owner = Owner::Product;
    std::string name; // as it was created (a later version may spell it in another case)
    std::optional<std::string> content; // none: any (the uninstaller)
};

// What must be in one folder the product was installed into, or is.
struct ExpectedFolder {
    std::string windowsPath;
    std::map<std::string, ExpectedFile> files; // by Key of the relative path
};

class Lifecycle {
public:
    Lifecycle(const TemplateResult& windows, ProductBuilds& builds, const Product& product,
              const std::string& prefixPath)
        : builds_(builds), product_(product), prefix_(windows.wine, windows.path, prefixPath),
          prefixPath_(prefixPath) {
        if (!prefix_.Error().empty()) {
            return;
        }
        for (const auto& entry : fs::directory_iterator(prefixPath + "/drive_c/users")) {
            if (entry.is_directory() && entry.path().filename() != "Public") {
                user_ = entry.path().filename().string();
            }
        }
        const std::string profile = "C:\\users\\" + user_;
        defaultFolder_ = product.perUser ? profile + "\\AppData\\Local\\Programs\\" + product.name
                                         : "C:\\Program Files\\" + product.name;
        desktopLink_ = (product.perUser ? profile : std::string("C:\\users\\Public")) +
                       "\\Desktop\\" + product.name + ".lnk";
        // NSIS takes the rest of the command line as the folder: no blanks there. A folder
        // right below the drive: the folders an installer makes above its own stay after
        // the uninstall, as every NSIS installer's do.
        otherFolder_ = "C:\\Other.Place_$1";
        startMenu_ =
            (product.perUser
                 ? profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
                 : std::string("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs")) +
            "\\" + product.name;
        current_ = TakeSnapshot(prefixPath);
        noise_ = MeasuredNoise();
    }

    // Why the prefix could not be made; empty when it is there.
    const std::string& Error() const { return prefix_.Error(); }

    // Empty text when the step ran and left what the model says; else what differs.
    std::string Run(const LifecycleStep& step, size_t number) {
        std::string failure = Apply(step, number);
        if (!failure.empty()) {
            return failure;
        }
        failure = CheckModel();
        Snapshot after = TakeSnapshot(prefixPath_, &current_);
        failure += ChangesOutsidePlaces(CompareSnapshots(current_, after, noise_));
        current_ = std::move(after);
        return failure;
    }

private:
    // What wine changes by itself whenever a program starts, from runs of a program that
    // does nothing. The same in every copy of the template, so measured in the first.
    WineNoise MeasuredNoise() {
        static std::optional<WineNoise> measured;
        if (!measured) {
            measured.emplace();
            for (int round = 0; round < 2; ++round) {
                prefix_.RunWine({"cmd", "/c", "exit"}, kStepLimit, NeverCancelled);
                Snapshot after = TakeSnapshot(prefixPath_, &current_);
                measured->Add(CompareSnapshots(current_, after));
                current_ = std::move(after);
            }
        }
        return *measured;
    }

    struct Installation {
        size_t version = 0;
        std::string folderKey;
    };

    ExpectedFolder& Folder(const std::string& windowsPath) {
        ExpectedFolder& folder = folders_[Key(windowsPath)];
        folder.windowsPath = windowsPath;
        return folder;
    }

    std::string Apply(const LifecycleStep& step, size_t number) {
        switch (step.kind) {
        case LifecycleStep::Kind::Install:
            return Install(step);
        case LifecycleStep::Kind::Uninstall:
            return Uninstall();
        case LifecycleStep::Kind::EditKeptFile:
            return EditKeptFile(step.pick, number);
        case LifecycleStep::Kind::AddUserFile:
            return AddUserFile(step.pick, number);
        }
        return {};
    }

    std::string Install(const LifecycleStep& step) {
        std::string error;
        const std::string installer = builds_.Installer(product_, step.version, error);
        if (installer.empty()) {
            return "the installer was not built: " + error;
        }
        // A silent install without /D= takes the folder the installed version recorded.
        const std::string target = step.otherFolder ? otherFolder_
                                   : installed_     ? folders_.at(installed_->folderKey).windowsPath
                                                    : defaultFolder_;
        const std::string placed = PlaceInstaller(installer, step.version, error);
        if (placed.empty()) {
            return error;
        }
        const PrefixRun run =
            prefix_.RunWine(InstallerCall(prefix_.Wine().wine, placed, InstallerMode::Silent,
                                          step.otherFolder ? otherFolder_ : "")
                                .arguments,
                            kStepLimit, NeverCancelled);
        if (run.exitCode != 0) {
            return "the installer failed (exit " + std::to_string(run.exitCode) +
                   (run.timedOut ? ", timed out" : "") + "): " + run.output;
        }
        if (installed_) {
            RemoveInstalled();
        }
        ExpectedFolder& folder = Folder(target);
        for (const ProductFile& file : product_.versions[step.version].files) {
            const std::string key = Key(file.InstalledPath());
            if (file.kept) {
                // Installed only where no copy is.
                folder.files.try_emplace(key, ExpectedFile{ExpectedFile::Owner::Kept,
                                                           file.InstalledPath(), file.content});
            } else {
                folder.files[key] =
                    ExpectedFile{ExpectedFile::Owner::Product, file.InstalledPath(), file.content};
            }
        }
        for (const std::string& name : InstallerFiles()) {
            folder.files[Key(name)] =
                ExpectedFile{ExpectedFile::Owner::Product, name, std::nullopt};
        }
        installed_ = Installation{step.version, Key(target)};
        return {};
    }

    // The prefix reaches no Linux folder: each version's installer is copied beside its
    // drive C on first use, into a drive of its own that no snapshot sees. Its Windows
    // path, or empty with `error` set.
    std::string PlaceInstaller(const std::string& installer, size_t version, std::string& error) {
        const std::string drive = prefixPath_ + "/dosdevices/r:";
        const std::string folder = prefixPath_ + "/installers/" + std::to_string(version);
        const std::string name = fs::path(installer).filename().string();
        std::error_code failure;
        if (!fs::exists(fs::symlink_status(drive, failure))) {
            fs::create_directories(prefixPath_ + "/installers", failure);
            fs::create_directory_symlink("../installers", drive, failure);
        }
        if (!failure && !fs::exists(folder + "/" + name, failure)) {
            fs::create_directories(folder, failure);
            fs::copy_file(installer, folder + "/" + name, failure);
        }
        if (failure) {
            error =
                "the test could not place " + installer + " in the prefix: " + failure.message();
            return {};
        }
        return "R:\\" + std::to_string(version) + "\\" + name;
    }

    // What the installer writes beside the rows: its uninstaller, and when it asks for
    // whom, the uninstaller's note of the answer.
    std::vector<std::string> InstallerFiles() const {
        if (product_.installFor == "Ask") {
            return {"Uninstall.exe", "Uninstall.ini"};
        }
        return {"Uninstall.exe"};
    }

    // What the uninstaller of the installed version deletes: its own files, not the kept.
    void RemoveInstalled() {
        ExpectedFolder& folder = folders_.at(installed_->folderKey);
        for (const ProductFile& file : product_.versions[installed_->version].files) {
            if (!file.kept) {
                folder.files.erase(Key(file.InstalledPath()));
            }
        }
        for (const std::string& name : InstallerFiles()) {
            folder.files.erase(Key(name));
        }
        installed_.reset();
    }

    std::string Uninstall() {
        if (!installed_) {
            return {};
        }
        // As Add/Remove runs it: the command the entry names.
        const std::optional<RegistryValue> command = EntryRegistry().Value(
            std::string("Software\\") + kUninstallKeys + product_.name, "UninstallString");
        std::string program = command ? command->text : "";
        if (program.size() >= 2 && program.front() == '"' && program.back() == '"') {
            program = program.substr(1, program.size() - 2);
        }
        if (program.empty()) {
            return "no UninstallString to run";
        }
        const PrefixRun run = prefix_.RunWine({program, "/S"}, kStepLimit, NeverCancelled);
        if (run.exitCode != 0) {
            return "the uninstaller failed (exit " + std::to_string(run.exitCode) +
                   (run.timedOut ? ", timed out" : "") + "): " + run.output;
        }
        RemoveInstalled();
        return {};
    }

    // The path of a file below an install folder as the user reaches it through Windows:
    // each name that is there in another letter case is taken as it is spelled there
    // (two rows may spell one folder differently; Windows makes it once).
    std::string UnixPath(const std::string& folderKey, const std::string& relative) const {
        fs::path path = PrefixUnixPath(prefixPath_, folders_.at(folderKey).windowsPath);
        size_t begin = 0;
        while (begin <= relative.size()) {
            const size_t end = std::min(relative.find('\\', begin), relative.size());
            const std::string name = relative.substr(begin, end - begin);
            fs::path next = path / name;
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(path, error)) {
                if (Key(entry.path().filename().string()) == Key(name)) {
                    next = entry.path();
                }
            }
            path = next;
            begin = end + 1;
        }
        return path.string();
    }

    std::string EditKeptFile(unsigned pick, size_t number) {
        if (!installed_) {
            return {};
        }
        ExpectedFolder& folder = folders_.at(installed_->folderKey);
        std::vector<ExpectedFile*> kept;
        for (auto& [key, file] : folder.files) {
            if (file.owner == ExpectedFile::Owner::Kept) {
                kept.push_back(&file);
            }
        }
        if (kept.empty()) {
            return {};
        }
        ExpectedFile& file = *kept[pick % kept.size()];
        file.content = "edited by the user in step " + std::to_string(number) + "\n";
        return WriteFile(UnixPath(installed_->folderKey, file.name), *file.content);
    }

    std::string AddUserFile(unsigned pick, size_t number) {
        if (!installed_) {
            return {};
        }
        ExpectedFolder& folder = folders_.at(installed_->folderKey);
        std::set<std::string> productFolders;
        for (const ProductFile& file : product_.versions[installed_->version].files) {
            if (!file.folder.empty()) {
                productFolders.insert(file.folder);
            }
        }
        std::string where;
        switch (pick % 3) {
        case 0:
            break;
        case 1:
            if (!productFolders.empty()) {
                where = *std::next(productFolders.begin(),
                                   static_cast<long>((pick / 3) % productFolders.size()));
            }
            break;
        default:
            where = "My Own Stuff";
        }
        const std::string name =
            JoinWindows(where, "user file " + std::to_string(number) + " ü$.txt");
        const std::string content = "the user's own, step " + std::to_string(number) + "\n";
        const std::string path = UnixPath(installed_->folderKey, name);
        folder.files[Key(name)] = ExpectedFile{ExpectedFile::Owner::User, name, content};
        return WriteFile(path, content);
    }

    RegistryFile LocalMachine() const { return RegistryFile::Read(prefixPath_ + "/system.reg"); }
    RegistryFile CurrentUser() const { return RegistryFile::Read(prefixPath_ + "/user.reg"); }

    RegistryFile EntryRegistry() const { return product_.perUser ? CurrentUser() : LocalMachine(); }

    std::string CheckModel() const {
        std::string failure;
        for (const auto& [key, folder] : folders_) {
            failure += CheckFolder(folder);
        }
        failure += CheckEntry();
        failure += CheckLinks();
        return failure;
    }

    std::string CheckFolder(const ExpectedFolder& folder) const {
        const std::string root = PrefixUnixPath(prefixPath_, folder.windowsPath);
        std::string failure;
        const auto owner = [](const ExpectedFile& file) {
            switch (file.owner) {
            case ExpectedFile::Owner::User:
                return "the user's file ";
            case ExpectedFile::Owner::Kept:
                return "the kept file ";
            case ExpectedFile::Owner::Product:
                break;
            }
            return "the product's file ";
        };
        if (folder.files.empty()) {
            if (fs::exists(root)) {
                failure += folder.windowsPath + " is left although nothing of it must remain\n";
            }
        }
        std::set<std::string> expectedFolders;
        for (const auto& [key, file] : folder.files) {
            for (const std::string& parent : FoldersOf(key)) {
                expectedFolders.insert(parent);
            }
        }
        std::map<std::string, std::pair<std::string, std::string>> actualFiles; // relative, Unix
        std::map<std::string, std::string> actualFolders; // key -> name as on disk
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            std::string relative = it->path().lexically_relative(root).generic_string();
            std::replace(relative.begin(), relative.end(), '/', '\\');
            if (it->is_directory()) {
                actualFolders[Key(relative)] = relative;
            } else {
                actualFiles[Key(relative)] = {relative, it->path().string()};
            }
        }
        for (const auto& [key, file] : folder.files) {
            const auto found = actualFiles.find(key);
            if (found == actualFiles.end()) {
                failure +=
                    owner(file) + JoinWindows(folder.windowsPath, file.name) + " is missing\n";
            } else if (const std::string bytes = ReadBytes(found->second.second);
                       file.content && bytes != *file.content) {
                failure += owner(file) + JoinWindows(folder.windowsPath, file.name) + " holds \"" +
                           FirstLine(bytes) + "\", not \"" + FirstLine(*file.content) + "\"\n";
            }
        }
        for (const auto& [key, path] : actualFiles) {
            if (!folder.files.contains(key)) {
                failure += "left behind: " + JoinWindows(folder.windowsPath, path.first) + "\n";
            }
        }
        for (const auto& [key, name] : actualFolders) {
            if (!expectedFolders.contains(key)) {
                failure += "folder left behind: " + JoinWindows(folder.windowsPath, name) + "\n";
            }
        }
        return failure;
    }

    // The program Add/Remove shows the icon of: the main program, else the first listed
    // program with a link, else the uninstaller.
    std::string DisplayIcon() const {
        if (const ProductFile* main = product_.MainProgram(installed_->version)) {
            return main->InstalledPath();
        }
        for (const ProductFile& file : ListedOrder(product_.versions[installed_->version])) {
            if (file.HasShortcut() && Key(file.name).ends_with(".exe")) {
                return file.InstalledPath();
            }
        }
        return "Uninstall.exe";
    }

    std::string CheckEntry() const {
        std::string failure;
        size_t entries = 0;
        for (const RegistryFile& registry : {LocalMachine(), CurrentUser()}) {
            for (const std::string view : {"Software\\", "Software\\Wow6432Node\\"}) {
                entries += registry.HasKey(view + kUninstallKeys + product_.name) ? 1 : 0;
            }
        }
        // The installer's own key records the folder, for the next install.
        const std::string productKey = "Software\\" + product_.publisher + "\\" + product_.name;
        const RegistryFile user = CurrentUser();
        if (!installed_) {
            if (entries != 0) {
                failure += std::to_string(entries) + " Add/Remove entries with nothing installed\n";
            }
            if (user.HasKey(productKey)) {
                failure += "HKCU\\" + productKey + " is left with nothing installed\n";
            }
            return failure;
        }
        const std::optional<RegistryValue> recorded = user.Value(productKey, "");
        if (!recorded || Key(recorded->text) != installed_->folderKey) {
            failure += "HKCU\\" + productKey + " records \"" + (recorded ? recorded->text : "") +
                       "\", not the install folder\n";
        }
        const std::string key = std::string("Software\\") + kUninstallKeys + product_.name;
        const RegistryFile registry = EntryRegistry();
        if (entries != 1 || !registry.HasKey(key)) {
            return failure + std::to_string(entries) +
                   " Add/Remove entries, not one in the 64-bit view of " +
                   (product_.perUser ? "HKCU" : "HKLM") + "\n";
        }
        const std::string folder = folders_.at(installed_->folderKey).windowsPath;
        const std::string& number = product_.versions[installed_->version].number;
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"DisplayName", product_.name + " " + number},
            {"DisplayVersion", number},
            {"Publisher", product_.publisher},
            {"DisplayIcon", JoinWindows(folder, DisplayIcon())},
            {"UninstallString", "\"" + folder + "\\Uninstall.exe\""},
            {"InstallLocation", folder},
        };
        for (const auto& [name, text] : expected) {
            const std::optional<RegistryValue> value = registry.Value(key, name);
            const std::string actual = value ? value->text : "(none)";
            if (actual != text) {
                failure += "Add/Remove " + name + " is \"" + actual + "\", not \"" + text + "\"\n";
            }
        }
        return failure;
    }

    // The links the installed version must have, by Key of the link's name, each with
    // the file it opens (below the install folder).
    std::map<std::string, std::string> ExpectedLinks() const {
        std::map<std::string, std::string> links;
        if (!installed_) {
            return links;
        }
        links[Key("Uninstall " + product_.name + ".lnk")] = "Uninstall.exe";
        const ProductFile* main = product_.MainProgram(installed_->version);
        for (const ProductFile& file : product_.versions[installed_->version].files) {
            if (file.HasShortcut()) {
                // The main program's link is named after the application.
                const std::string name = &file == main ? product_.name : file.name;
                links[Key(name + ".lnk")] = file.InstalledPath();
            }
        }
        return links;
    }

    // A link that must be there and open `file` of the installed version; the link's
    // target is compared where its path is ASCII (the link holds it in the ANSI form).
    std::string CheckLink(const std::string& linkPath, const std::string& file) const {
        const std::optional<ShellLink> link = ReadShellLink(PrefixUnixPath(prefixPath_, linkPath));
        if (!link) {
            return "the link " + linkPath + " is missing or no link\n";
        }
        const std::string target =
            JoinWindows(folders_.at(installed_->folderKey).windowsPath, file);
        const bool ascii = std::all_of(target.begin(), target.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii && Key(link->target) != Key(target)) {
            return "the link " + linkPath + " opens " + link->target + ", not " + target + "\n";
        }
        return {};
    }

    std::string CheckLinks() const {
        const std::map<std::string, std::string> expected = ExpectedLinks();
        std::map<std::string, std::string> actual; // Key -> name as on disk
        std::error_code error;
        const std::string folder = PrefixUnixPath(prefixPath_, startMenu_);
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            actual[Key(entry.path().filename().string())] = entry.path().filename().string();
        }
        std::string failure;
        for (const auto& [key, file] : expected) {
            if (!actual.contains(key)) {
                failure += "the Start-menu link " + key + " is missing\n";
            } else {
                failure += CheckLink(startMenu_ + "\\" + actual.at(key), file);
            }
        }
        for (const auto& [key, name] : actual) {
            if (!expected.contains(key)) {
                failure += "Start-menu link left behind: " + startMenu_ + "\\" + name + "\n";
            }
        }
        if (!installed_ && fs::exists(folder)) {
            failure += "the Start-menu folder " + startMenu_ + " is left\n";
        }
        const ProductFile* main = installed_ ? product_.MainProgram(installed_->version) : nullptr;
        const bool onDesktop = fs::exists(PrefixUnixPath(prefixPath_, desktopLink_));
        if (main != nullptr) {
            failure += CheckLink(desktopLink_, main->InstalledPath());
        } else if (onDesktop) {
            failure += "desktop link left behind: " + desktopLink_ + "\n";
        }
        return failure;
    }

    // Where the product may change things, as a rehearsal sees them: every folder it was
    // installed into, with its Start-menu folder, desktop links and registry keys.
    // What it changes there the model checks.
    std::vector<ProductPlaces> Places() const {
        std::vector<UninstallEntry> entries;
        for (const std::string root : {"HKLM", "HKCU"}) {
            for (const std::string view : {"Software\\", "Software\\WOW6432Node\\"}) {
                UninstallEntry entry;
                entry.key = root + "\\" + view + kUninstallKeys + product_.name;
                entry.name = product_.name;
                entry.publisher = product_.publisher;
                entries.push_back(entry);
            }
        }
        std::vector<ProductPlaces> places;
        places.emplace_back(defaultFolder_, entries);
        for (const auto& [folderKey, folder] : folders_) {
            places.emplace_back(folder.windowsPath, entries);
        }
        return places;
    }

    // The Start menus and desktops are shared by every program: of them, only the
    // product's own Start-menu folder and desktop link are its places.
    bool IsOthersLinkPlace(const std::string& windowsPath) const {
        const std::string path = LowerName(windowsPath);
        const bool linkPlace = path.find("\\start menu\\programs\\") != std::string::npos ||
                               path.find("\\desktop\\") != std::string::npos;
        return linkPlace && !IsAtOrBelow(path, LowerName(startMenu_)) &&
               path != LowerName(desktopLink_);
    }

    std::string ChangesOutsidePlaces(const SnapshotDifference& difference) const {
        const std::vector<ProductPlaces> places = Places();
        const auto holdsFile = [&](const std::string& path) {
            return !IsOthersLinkPlace(path) &&
                   std::any_of(places.begin(), places.end(),
                               [&](const ProductPlaces& place) { return place.HoldsFile(path); });
        };
        std::string failure;
        for (const FileChange& change : difference.files) {
            if (!holdsFile(change.path)) {
                failure +=
                    "outside the product's places: " + std::string(ChangeKindName(change.kind)) +
                    " " + change.path + "\n";
            }
        }
        for (const RegistryChange& change : difference.registry) {
            const bool held = change.isKey && change.kind == ChangeKind::Added
                                  ? places.front().HoldsAddedKey(change.key)
                                  : places.front().HoldsRegistryKey(change.key);
            if (!held) {
                failure +=
                    "outside the product's places: " + std::string(ChangeKindName(change.kind)) +
                    " " + change.key + (change.isKey ? "" : " -> \"" + change.value + "\"") + "\n";
            }
        }
        return failure;
    }

    ProductBuilds& builds_;
    const Product& product_;
    ThrowawayPrefix prefix_;
    std::string prefixPath_;
    std::string user_;
    std::string defaultFolder_;
    std::string otherFolder_;
    std::string startMenu_;
    std::string desktopLink_;
    std::map<std::string, ExpectedFolder> folders_; // by Key of the Windows path
    std::optional<Installation> installed_;
    Snapshot current_; // after the last step
    WineNoise noise_;
};

} // namespace

Divergence RunLifecycle(const TemplateResult& windows, ProductBuilds& builds,
                        const Product& product, const LifecycleSteps& steps,
                        const std::string& prefixPath) {
    Divergence divergence;
    {
        Lifecycle lifecycle(windows, builds, product, prefixPath);
        if (!lifecycle.Error().empty()) {
            return {0, "the prefix could not be made: " + lifecycle.Error()};
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string failure = lifecycle.Run(steps[i], i + 1);
            if (!failure.empty()) {
                divergence = {i + 1, failure};
                break;
            }
        }
    }
    return divergence;
}

} // namespace quarix::testing
