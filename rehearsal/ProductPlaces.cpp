/*
 * Decides whether a changed file or registry key belongs to a product. The constructor gathers
 * lower-case forms of the install folder, the Add/Remove keys and the names the product may go by;
 * the queries lower their argument and compare it with these. Files are judged by folder, registry
 * keys by the Add/Remove keys or by the first name below Software.
 */
#include "rehearsal/ProductPlaces.h"

#include "rehearsal/UninstallEntries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace quarix {

namespace {

// "App 1.2" -> "App": Add/Remove names often carry the version after the product's name.
std::string WithoutVersion(const std::string& name, const std::string& version) {
    // The size test keeps at least one character: "App 1.2" has 7, more than 3 + 1, and is cut to
    // 3, while " 1.2" alone stays whole.
    if (!version.empty() && name.size() > version.size() + 1 && name.ends_with(" " + version)) {
        return name.substr(0, name.size() - version.size() - 1);
    }
    return name;
}

// The first name below "hkxx\\software\\" (or its 32-bit view), empty when there is none.
std::string SoftwareName(const std::string& key) {
    for (const std::string_view root : {"hklm\\software\\", "hkcu\\software\\"}) {
        if (!key.starts_with(root)) {
            continue;
        }
        std::string_view rest = std::string_view(key).substr(root.size());
        if (rest.starts_with("wow6432node\\")) {
            // 12 is the length of "wow6432node\", so "hklm\software\wow6432node\acme\app" gives
            // "acme", the same as without the 32-bit part.
            rest.remove_prefix(12);
        }
        return std::string(rest.substr(0, rest.find('\\')));
    }
    return {};
}

} // namespace

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    // The character after the folder must be a backslash, so "c:\app" holds "c:\app\x" but not
    // "c:\apple". An empty folder holds nothing.
    return !folder.empty() && path.starts_with(folder) &&
           (path.size() == folder.size() || path[folder.size()] == '\\');
}

ProductPlaces::ProductPlaces(const std::string& installFolder,
                             const std::vector<UninstallEntry>& entries)
    : installFolder_(LowerName(installFolder)) {
    for (const UninstallEntry& entry : entries) {
        const std::string key = LowerName(entry.key);
        uninstallKeys_.push_back(key);
        // The last part of the key counts as a name too. A key without a backslash is taken whole,
        // as npos + 1 is 0.
        names_.push_back(key.substr(key.find_last_of('\\') + 1));
        for (const std::string& name :
             {entry.publisher, entry.name, WithoutVersion(entry.name, entry.version)}) {
            if (!name.empty()) {
                names_.push_back(LowerName(name));
            }
        }
    }
}

bool ProductPlaces::HoldsFile(const std::string& windowsPath) const {
    const std::string path = LowerName(windowsPath);
    // The install folder, what is below it, and the folders made to hold it.
    if (IsAtOrBelow(path, installFolder_) || IsAtOrBelow(installFolder_, path)) {
        return true;
    }
    if (path.find("\\start menu\\programs\\") != std::string::npos) {
        return true;
    }
    // A link on a desktop: "c:\\users\\<profile>\\desktop\\<name>.lnk".
    if (path.starts_with("c:\\users\\") && path.ends_with(".lnk")) {
        const size_t profileEnd = path.find('\\', 9);
        const std::string_view rest = profileEnd == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(path).substr(profileEnd);
        return rest.starts_with("\\desktop\\") && rest.find('\\', 9) == std::string_view::npos;
    }
    return false;
}

bool ProductPlaces::HoldsRegistryKey(const std::string& key) const {
    const std::string lower = LowerName(key);
    for (const std::string& uninstall : uninstallKeys_) {
        if (IsAtOrBelow(lower, uninstall)) {
            return true;
        }
    }
    // The files Windows is to remove at its next start: an uninstaller's copy of itself.
    if (lower == "hklm\\system\\currentcontrolset\\control\\session manager") {
        return true;
    }
    // The whole name has to match: with "acme" known, "hkcu\software\acme\app" is the product's
    // and "hkcu\software\acme2" is not.
    const std::string name = SoftwareName(lower);
    return !name.empty() && std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool ProductPlaces::HoldsAddedKey(const std::string& key) const {
    const std::string lower = LowerName(key);
    // The second test swaps the arguments of the usual one: it asks whether an Add/Remove key lies
    // below the added key, which makes the added key one of its parents.
    return HoldsRegistryKey(lower) ||
           std::any_of(uninstallKeys_.begin(), uninstallKeys_.end(),
                       [&](const std::string& uninstall) { return IsAtOrBelow(uninstall, lower); });
}

} // namespace quarix
