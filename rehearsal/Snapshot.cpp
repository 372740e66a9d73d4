/*
 * Records the state of a prefix, its drive C and its registry files, in maps keyed by lower-case
 * Windows paths, so that two snapshots can be matched by key. TakeSnapshot walks the drive and
 * then has AddRegistry add both registry files; separate spelling maps keep the names as found.
 * Giving it the previous snapshot turns on hashing of regular files and lets those with the same
 * size and time reuse earlier results. SameFileState decides whether two states of one path count
 * as equal.
 */
#include "rehearsal/Snapshot.h"

#include "rehearsal/LowerName.h"

#include "rehearsal/RegistryFile.h"
#include "rehearsal/ShellLink.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace quarix {

namespace {

namespace fs = std::filesystem;

// FNV-1a over the file's bytes: enough to tell an edit from the same bytes written again.
std::uint64_t HashFile(const fs::path& path) {
    std::uint64_t hash = 14695981039346656037ull;
    std::ifstream in(path, std::ios::binary);
    std::array<char, 65536> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last block is usually short and ends the stream, yet its bytes still count, so the
        // loop goes by the number read and not by the stream's state.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            // Without the cast, a byte from 0x80 up could be sign-extended and flip the upper bits
            // of the hash as well.
            hash ^= static_cast<unsigned char>(buffer[static_cast<size_t>(i)]);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// "users/me/Documents" -> "C:\\users\\me\\Documents"
std::string WindowsPath(const std::string& belowDriveC) {
    std::string path = "C:\\" + belowDriveC;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

// Scratch folders: installers unpack their plug-ins there and an uninstaller runs its copy
// from there; Windows empties them itself.
bool IsTemporaryFolder(const std::string& lowerWindowsPath) {
    if (lowerWindowsPath == "c:\\windows\\temp") {
        return true;
    }
    constexpr std::string_view users = "c:\\users\\";
    if (!lowerWindowsPath.starts_with(users)) {
        return false;
    }
    const size_t profileEnd = lowerWindowsPath.find('\\', users.size());
    if (profileEnd == std::string::npos) {
        return false;
    }
    const std::string_view rest = std::string_view(lowerWindowsPath).substr(profileEnd);
    return rest == "\\temp" || rest == "\\appdata\\local\\temp";
}

bool IsLinkPlace(const std::string& lowerWindowsPath) {
    // The backslashes on both sides demand a whole folder name, at any depth. A .lnk elsewhere,
    // say in the install folder, is recorded as an ordinary file only.
    return lowerWindowsPath.ends_with(".lnk") &&
           (lowerWindowsPath.find("\\start menu\\") != std::string::npos ||
            lowerWindowsPath.find("\\desktop\\") != std::string::npos);
}

void AddRegistry(Snapshot& snapshot, const std::string& file, const std::string& root) {
    const RegistryFile registry = RegistryFile::Read(file);
    const std::string lowerRoot = LowerName(root);
    for (const auto& [lowerName, key] : registry.Keys()) {
        const std::string name = lowerRoot + "\\" + lowerName;
        // Creates the entry even for a key without values, so that the key itself can be compared.
        auto& values = snapshot.registry[name];
        snapshot.registrySpelling[name] = root + "\\" + key.name;
        // The file names only the keys that hold values or nothing below them; the keys
        // above them are there all the same.
        for (size_t slash = name.rfind('\\');
             slash != std::string::npos && slash > lowerRoot.size();
             slash = name.rfind('\\', slash - 1)) {
            const std::string parent = name.substr(0, slash);
            // A parent already present had its own parents added when it was, so the walk can stop
            // there.
            if (!snapshot.registry.try_emplace(parent).second) {
                break;
            }
            // The cut is shifted by the root and its backslash. For "hklm\software\app" the slash
            // is at 13, and 13 - 4 - 1 = 8 characters of the key's name give "Software". This
            // relies on both spellings having the same length.
            snapshot.registrySpelling[parent] =
                root + "\\" + key.name.substr(0, slash - lowerRoot.size() - 1);
        }
        for (const auto& [valueName, value] : key.values) {
            values[valueName] = {value.name, value.data};
        }
    }
}

} // namespace

bool SameFileState(const FileState& before, const FileState& after) {
    // For folders just their presence counts, so a file put in one doesn't make it changed. A
    // folder and a file of the same path always differ.
    if (before.isFolder || after.isFolder) {
        return before.isFolder == after.isFolder;
    }
    if (before.size != after.size) {
        return false;
    }
    // Hashes decide when both states have one, so the same bytes written again count as no change.
    // If either lacks one, as in a snapshot taken without a previous one, the modification time
    // decides.
    if (before.hashed && after.hashed) {
        return before.hash == after.hash;
    }
    return before.modified == after.modified;
}

std::string PrefixUnixPath(const std::string& prefixPath, const std::string& windowsPath) {
    // Drops the drive letter without looking at it: "C:\App\a.ini" becomes "/drive_c/App/a.ini"
    // below the prefix. A path without a drive is taken from the top of drive C.
    std::string rest =
        windowsPath.size() >= 2 && windowsPath[1] == ':' ? windowsPath.substr(2) : windowsPath;
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (!rest.starts_with("/")) {
        rest.insert(rest.begin(), '/');
    }
    return prefixPath + "/drive_c" + rest;
}

Snapshot TakeSnapshot(const std::string& prefixPath, const Snapshot* previous) {
    Snapshot snapshot;
    const fs::path driveC = fs::path(prefixPath) / "drive_c";
    std::error_code error;
    fs::recursive_directory_iterator walk(driveC, fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        std::error_code inner;
        // Asks about the entry itself and not what a symbolic link leads to; otherwise a link to a
        // folder would be recorded as a folder.
        const fs::file_status status = entry.symlink_status(inner);
        const std::string windowsPath =
            WindowsPath(entry.path().lexically_relative(driveC).generic_string());
        const std::string key = LowerName(windowsPath);
        FileState state;
        if (fs::is_directory(status)) {
            state.isFolder = true;
            if (IsTemporaryFolder(key)) {
                // Must come before the loop's increment, which would otherwise step into the
                // folder. Neither the folder nor its contents are recorded.
                walk.disable_recursion_pending();
                continue;
            }
        } else if (fs::is_regular_file(status)) {
            state.size = entry.file_size(inner);
            state.modified = entry.last_write_time(inner).time_since_epoch().count();
            const FileState* known = nullptr;
            if (previous != nullptr) {
                const auto found = previous->files.find(key);
                known = found == previous->files.end() ? nullptr : &found->second;
            }
            // Equal size and time are taken as unchanged, which spares reading the file again. The
            // hashed flag is carried over with the hash, so a file that was never hashed stays so
            // until it changes.
            if (known != nullptr && !known->isFolder && known->size == state.size &&
                known->modified == state.modified) {
                state.hash = known->hash;
                state.hashed = known->hashed;
            } else if (previous != nullptr) {
                state.hash = HashFile(entry.path());
                state.hashed = true;
            }
            if (IsLinkPlace(key)) {
                const bool unchanged = known != nullptr && known->size == state.size &&
                                       known->modified == state.modified &&
                                       previous->links.contains(key);
                if (unchanged) {
                    snapshot.links[key] = previous->links.at(key);
                } else {
                    const std::optional<ShellLink> link = ReadShellLink(entry.path().string());
                    // An unreadable link is still listed, with an empty target.
                    snapshot.links[key] = link ? link->target : std::string();
                }
            }
        } else if (fs::is_symlink(status)) {
            // A link of the prefix (a user folder that still leads home): its target counts,
            // never what lies behind it.
            state.size = 0;
            // Size and time are fixed so that the hash of the target alone tells two states of the
            // link apart.
            state.modified = 0;
            state.hash = std::hash<std::string>{}(fs::read_symlink(entry.path(), inner).string());
            state.hashed = true;
        } else {
            // Other kinds of entry, such as sockets and pipes, are left out.
            continue;
        }
        snapshot.files.emplace(key, state);
        snapshot.spelling.emplace(key, windowsPath);
    }
    // Wine's server writes its registry to these files, so the snapshot sees just what has been
    // written out by now.
    AddRegistry(snapshot, prefixPath + "/system.reg", "HKLM");
    AddRegistry(snapshot, prefixPath + "/user.reg", "HKCU");
    return snapshot;
}

} // namespace quarix
