/*
 * Makes up a random product with several versions and builds their installers with the command
 * line program. RandomProduct follows a file through the versions by its lineage number, so a
 * moved or renamed file still counts as the same one; WithoutLineage takes one out to get a
 * smaller product. AddGroups sorts a version's files into add commands, and since both ListedOrder
 * and ProductBuilds::Installer go through it, the listed order is the order of the commands.
 * Installer remembers finished builds in built_ and hands them out again.
 */
#include "tests/e2e/lifecycle/RandomProduct.h"

#include "tests/e2e/RunProgram.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace quarix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Distinct in letter case, so two lineages never share a name (nor a Start-menu link).
// Kept: ".ini" by Quarix's default, ".cfg" by an explicit "--uninstall no".
const std::vector<std::string> kFileNames = {
    "readme.txt",
    "Read Me First.txt",
    "notes.v2.txt",
    "données.txt",
    "日本語のメモ.txt",
    "cost $5.txt",
    "app.exe",
    "Helper Tool.exe",
    "core.dll",
    "lib.v1.2.3.dll",
    "x..y.dat",
    ".hidden.dat",
    "a$b.dat",
    "Ünïcödé Data.bin",
    "manual.doc",
    "settings.ini",
    "Config.Local.ini",
    "user prefs.cfg",
    "état.cfg",
    "layout$1.ini",
    "long name with many words to make the path long.dat",
    "it's & 100% #1 [x] {y}.txt",
    "emoji 😀 smile.dat",
    "semi;colon `tick` !bang.dll",
};

// "" three times: most files of a product lie in its install folder.
const std::vector<std::string> kFolders = {
    "",
    "",
    "",
    "docs",
    "Data Files",
    "plugins\\imageformats",
    "deep\\a\\b\\c\\d\\e\\f",
    "Ünïcode Ordner",
    "$data",
    "v1.0",
    "sub.dir\\x y",
    "it's & 100%",
    "a;b`c {d}",
};

const std::vector<std::string> kProductNames = {"Demo", "Tool Box", "Data.Keeper 2"};

// Tests lower-case endings only, which suits the names in kFileNames. RandomProduct asks once,
// when a lineage appears, so a later change of letter case does not alter whether the file is
// kept.
bool IsKeptName(const std::string& name) {
    return name.ends_with(".ini") || name.ends_with(".cfg");
}

char ToggledCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(std::isupper(byte) ? std::tolower(byte) : std::toupper(byte));
}

// The name with the letter case of some ASCII letters turned: the same name to Windows.
std::string OtherCase(const std::string& name, std::mt19937_64& random) {
    std::string other = name;
    for (char& c : other) {
        if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2 == 0) {
            c = ToggledCase(c);
        }
    }
    // The draws may have turned no letter. Then the first one is turned, so the result differs
    // whenever the name has an ASCII letter; a name without one comes back unchanged.
    if (other == name) {
        const auto letter = std::find_if(other.begin(), other.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        });
        if (letter != other.end()) {
            *letter = ToggledCase(*letter);
        }
    }
    return other;
}

// The first line names lineage and version, so new content differs from that of another version or
// file even when the random filling, 0 to 2999 equal letters, comes out the same.
std::string Content(int lineage, const std::string& version, std::mt19937_64& random) {
    std::string text = "file " + std::to_string(lineage) + " of version " + version + "\n";
    text.append(random() % 3000, static_cast<char>('a' + random() % 26));
    return text;
}

bool Chance(std::mt19937_64& random, int percent) {
    return static_cast<int>(random() % 100) < percent;
}

// Returns a reference into `from`, which must not be empty: a remainder by zero is undefined.
template <typename T> const T& Pick(const std::vector<T>& from, std::mt19937_64& random) {
    return from[random() % from.size()];
}

} // namespace

std::string ProductFile::InstalledPath() const {
    return folder.empty() ? name : folder + "\\" + name;
}

// Compares a lower-case copy, because OtherCase may have turned ".exe" into ".eXe".
bool ProductFile::HasShortcut() const {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".exe") || lower.ends_with(".doc") || lower.ends_with(".txt");
}

// Null when this version lacks the main lineage, which happens when the file is dropped or not yet
// added, or when the product has no main program. An index out of range throws.
const ProductFile* Product::MainProgram(size_t version) const {
    for (const ProductFile& file : versions.at(version).files) {
        if (file.lineage == mainLineage) {
            return &file;
        }
    }
    return nullptr;
}

namespace {

// How the release job adds a version's files: one add per folder, and per flag given.
std::map<std::pair<std::string, bool>, std::vector<const ProductFile*>>
AddGroups(const ProductVersion& version) {
    // Sorted by folder, then files without the flag before those with it; within a group the
    // version's order stays. Folders that differ in letter case are separate groups. The pointers
    // lead into version.files, so the version must outlive the result.
    std::map<std::pair<std::string, bool>, std::vector<const ProductFile*>> groups;
    for (const ProductFile& file : version.files) {
        // .ini is kept by Quarix's own default; any other kept file needs the flag
        groups[{file.folder, file.kept && !file.name.ends_with(".ini")}].push_back(&file);
    }
    return groups;
}

} // namespace

// Flattens the groups into copies. Files a.dat in "docs", b.dat in "" and c.dat in "docs" come out
// as b.dat, a.dat, c.dat.
std::vector<ProductFile> ListedOrder(const ProductVersion& version) {
    std::vector<ProductFile> files;
    for (const auto& [group, members] : AddGroups(version)) {
        for (const ProductFile* file : members) {
            files.push_back(*file);
        }
    }
    return files;
}

std::string Product::Describe() const {
    std::string text = "product \"" + name + "\" of \"" + publisher + "\", " + "Install For " +
                       installFor + ", 64-bit";
    if (mainLineage >= 0) {
        text += ", main program [" + std::to_string(mainLineage) + "] with a desktop link";
    }
    text += "\n";
    for (size_t v = 0; v < versions.size(); ++v) {
        text += "  version " + std::to_string(v) + " (" + versions[v].number + "):\n";
        for (const ProductFile& file : versions[v].files) {
            text += "    [" + std::to_string(file.lineage) + "] " + file.InstalledPath() +
                    (file.kept ? "  (kept)" : "") + "  " + std::to_string(file.content.size()) +
                    " bytes\n";
        }
    }
    return text;
}

Product RandomProduct(std::mt19937_64& random) {
    Product product;
    product.name = Pick(kProductNames, random);
    product.publisher = "Example Soft";
    // The list is a temporary, but the picked text is copied before it goes away at the end of the
    // statement.
    product.installFor = Pick(std::vector<std::string>{"All users", "Current user", "Ask"}, random);
    product.perUser = product.installFor == "Current user";

    // Shuffled and cut to 4 to 9 names. A name's index here is its lineage number for the whole
    // product.
    std::vector<std::string> names = kFileNames;
    std::shuffle(names.begin(), names.end(), random);
    names.resize(4 + random() % 6);
    for (size_t lineage = 0; lineage < names.size(); ++lineage) {
        // The first ".exe" has a 70 in 100 chance to be the main program; if it fails, the next
        // one gets its own. A product may end up without any.
        if (names[lineage].ends_with(".exe") && product.mainLineage < 0 && Chance(random, 70)) {
            product.mainLineage = static_cast<int>(lineage);
        }
    }

    // 3 to 5 versions; `numbers` has to hold at least as many entries as the largest count.
    const size_t versionCount = 3 + random() % 3;
    const std::vector<std::string> numbers = {"1.0", "1.1", "2.0", "2.0.1", "3.0"};
    std::map<int, ProductFile> current; // the lineages present in the version before
    for (size_t v = 0; v < versionCount; ++v) {
        ProductVersion version{numbers[v], {}};
        for (size_t lineage = 0; lineage < names.size(); ++lineage) {
            const int id = static_cast<int>(lineage);
            const auto found = current.find(id);
            if (found == current.end()) {
                // A lineage missing from the version before may start here, more often in the
                // first version. One that was dropped can also return this way, with its original
                // name and a newly drawn folder.
                if (!Chance(random, v == 0 ? 70 : 30)) {
                    continue;
                }
                const std::string& name = names[lineage];
                current[id] = {id, Pick(kFolders, random), name, IsKeptName(name),
                               Content(id, version.number, random)};
            } else {
                if (Chance(random, 15)) {
                    current.erase(found);
                    continue;
                }
                // A reference into `current`, so a new folder, name or content carries over to the
                // versions that follow.
                ProductFile& file = found->second;
                // A draw from all folders may hit the same one again. Only when this fails is the
                // letter case turned, which makes it 8 in 100 overall, and the install folder
                // itself, being empty, stays as it is.
                if (Chance(random, 20)) {
                    file.folder = Pick(kFolders, random);
                } else if (Chance(random, 10)) {
                    file.folder = OtherCase(file.folder, random);
                }
                if (Chance(random, 15)) {
                    file.name = OtherCase(file.name, random);
                }
                // In the other 40 in 100 the file keeps the exact bytes of the version before.
                if (Chance(random, 60)) {
                    file.content = Content(id, version.number, random);
                }
            }
            // Stores a copy, so later edits of `current` leave this version alone.
            version.files.push_back(current[id]);
        }
        // A version must have at least one file. With none drawn, lineage 0 is absent from
        // `current` too, and it is put straight into the install folder.
        if (version.files.empty()) {
            const int id = 0;
            current[id] = {id, "", names[0], IsKeptName(names[0]),
                           Content(id, version.number, random)};
            version.files.push_back(current[id]);
        }
        product.versions.push_back(std::move(version));
    }
    return product;
}

// False when the lineage is in no version or when a version would be left without files. `smaller`
// may then be half reduced, so use it only after true. The main lineage number stays even if its
// file goes; MainProgram then returns null.
bool WithoutLineage(const Product& product, int lineage, Product& smaller) {
    smaller = product;
    bool found = false;
    for (ProductVersion& version : smaller.versions) {
        const auto end = std::remove_if(version.files.begin(), version.files.end(),
                                        [&](const ProductFile& f) { return f.lineage == lineage; });
        found = found || end != version.files.end();
        version.files.erase(end, version.files.end());
        if (version.files.empty()) {
            return false;
        }
    }
    return found;
}

ProductBuilds::ProductBuilds(std::string cli, std::string workDir)
    : cli_(std::move(cli)), workDir_(std::move(workDir)) {}

// Returns the path of the installer, or an empty text on failure with the reason appended to
// `error`. `index` is not checked and must be below the number of versions.
std::string ProductBuilds::Installer(const Product& product, size_t index, std::string& error) {
    const ProductVersion& version = product.versions[index];
    // The text holds the files' full contents, so a changed byte means another build, while the
    // same version in a product made smaller elsewhere finds its earlier installer.
    std::string description = product.name + "|" + product.installFor + "|" + version.number + "\n";
    for (const ProductFile& file : version.files) {
        description += file.InstalledPath() + "|" + file.content + "\n";
    }
    for (const auto& [made, installer] : built_) {
        if (made == description) {
            return installer;
        }
    }

    const fs::path folder = fs::path(workDir_) / ("build " + std::to_string(built_.size()));
    fs::create_directories(folder);
    const std::string script = (folder / "product.nsi").string();
    const auto run = [&](std::vector<std::string> arguments) {
        const RunResult result = RunProgram({cli_, std::move(arguments), {}}, {}, 300s);
        if (result.exitCode != 0) {
            error += "quarix-cli exit " + std::to_string(result.exitCode) + ": " + result.output;
        }
        return result.exitCode == 0;
    };
    // "new" has to come first, as the later commands work on the script it creates. The || stops
    // at the first command that fails.
    if (!run({"new", script}) ||
        !run({"set", script, "Application Name=" + product.name,
              "Application Version=" + version.number, "Application Publisher=" + product.publisher,
              "Application Website=https://example.org/", "Installer Architecture=64-bit",
              "Install For=" + product.installFor})) {
        return {};
    }
    // The release's files as a build leaves them, each folder added as the job adds it.
    for (const auto& [group, files] : AddGroups(version)) {
        std::vector<std::string> arguments{"add", script};
        for (const ProductFile* file : files) {
            std::string unixFolder = file->folder;
            // The folder is written with backslashes for Windows; the host's path needs slashes,
            // or "deep\a" would be one name. The --folder argument below keeps the backslashes.
            std::replace(unixFolder.begin(), unixFolder.end(), '\\', '/');
            const fs::path path = folder / "dist" / unixFolder / file->name;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << file->content;
            arguments.push_back(path.string());
        }
        if (!group.first.empty()) {
            arguments.insert(arguments.end(), {"--folder", group.first});
        }
        if (group.second) {
            arguments.insert(arguments.end(), {"--uninstall", "no"});
        }
        if (!run(arguments)) {
            return {};
        }
    }
    // Set after the adds, since it names one of the added files by its installed path. Skipped
    // when this version has no main program.
    if (const ProductFile* main = product.MainProgram(index);
        main != nullptr &&
        !run({"set", script, "Main Program=" + main->InstalledPath(), "Desktop Shortcut=yes"})) {
        return {};
    }
    if (!run({"build", script})) {
        return {};
    }
    const fs::path installer = folder / (product.name + " " + version.number + " Setup.exe");
    // Exit code 0 is not enough: the installer must exist under the expected name, such as "Demo
    // 1.0 Setup.exe".
    if (!fs::exists(installer)) {
        error += "no installer at " + installer.string();
        return {};
    }
    // Recorded only on success, so a failed build is tried again on the next call.
    built_.emplace_back(description, installer.string());
    return installer.string();
}

} // namespace quarix::testing
