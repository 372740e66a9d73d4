/*
 * Reads the installed programs out of a snapshot's registry and works out how to uninstall them
 * and where they live. UninstallEntriesIn collects the entries with their texts as stored, quotes
 * included. SplitUninstallCommand later cuts such a command into program and arguments, and
 * InstallFolderOf uses it when an entry names no install location.
 */
#include "rehearsal/UninstallEntries.h"

#include "rehearsal/RegistryFile.h"

#include <array>
#include <string_view>

namespace quarix {

namespace {

// A missing value and an empty one both give empty text. A number comes back in decimal, so a
// dword of 2048 reads as 2048 in text.
std::string Text(const std::map<std::string, SnapshotValue>& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        return {};
    }
    const RegistryValue value = ParseRegistryData(found->second.data);
    if (value.kind == RegistryValue::Kind::Dword) {
        return std::to_string(value.dword);
    }
    return value.text;
}

std::string Unquoted(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '"')) {
        text.pop_back();
    }
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '"')) {
        ++start;
    }
    text.erase(0, start);
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) {
        text.pop_back();
    }
    return text;
}

std::vector<std::string> SplitArguments(std::string_view rest) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    // Tells an argument written as an empty pair of quotes, which is kept, from a run of blanks,
    // which yields nothing.
    bool any = false;
    for (const char c : rest) {
        if (c == '"') {
            // Quotes are dropped and do not end an argument, so /D="C:\My App" becomes the single
            // argument /D=C:\My App.
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                arguments.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    if (any) {
        arguments.push_back(current);
    }
    return arguments;
}

} // namespace

std::vector<UninstallEntry> UninstallEntriesIn(const Snapshot& snapshot) {
    static constexpr std::array<std::string_view, 4> kParents{
        "hklm\\software\\microsoft\\windows\\currentversion\\uninstall\\",
        "hklm\\software\\wow6432node\\microsoft\\windows\\currentversion\\uninstall\\",
        "hkcu\\software\\microsoft\\windows\\currentversion\\uninstall\\",
        "hkcu\\software\\wow6432node\\microsoft\\windows\\currentversion\\uninstall\\",
    };
    std::vector<UninstallEntry> entries;
    for (const std::string_view parent : kParents) {
        // The map is sorted, so all keys below one parent lie together: start at the first and
        // stop at the first key without the prefix.
        for (auto key = snapshot.registry.lower_bound(std::string(parent));
             key != snapshot.registry.end() && key->first.starts_with(parent); ++key) {
            if (key->first.find('\\', parent.size()) != std::string::npos) {
                continue; // a subkey of an entry
            }
            const auto& values = key->second;
            // Windows lists only the entries that have a name and an uninstall command.
            if (!values.contains("displayname") || !values.contains("uninstallstring")) {
                continue;
            }
            UninstallEntry entry;
            const auto spelled = snapshot.registrySpelling.find(key->first);
            entry.key = spelled == snapshot.registrySpelling.end() ? key->first : spelled->second;
            entry.name = Text(values, "displayname");
            entry.version = Text(values, "displayversion");
            entry.publisher = Text(values, "publisher");
            entry.icon = Text(values, "displayicon");
            const std::string size = Text(values, "estimatedsize");
            // Anything but plain digits counts as 0: std::stoull throws on empty text or letters,
            // and would read 12 MB as 12.
            entry.sizeKiB =
                size.empty() || size.find_first_not_of("0123456789") != std::string::npos
                    ? 0
                    : std::stoull(size);
            entry.uninstallCommand = Text(values, "uninstallstring");
            entry.installLocation = Text(values, "installlocation");
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// Blanks before the program are skipped. An opening quote without a closing one makes all the rest
// the program, with no arguments.
UninstallCommand SplitUninstallCommand(const std::string& command) {
    UninstallCommand split;
    std::string_view rest(command);
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    if (rest.starts_with('"')) {
        const size_t close = rest.find('"', 1);
        split.program = std::string(
            rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    } else {
        // Unquoted, a path with blanks reaches up to its ".exe".
        std::string lower(rest);
        // Lowering byte by byte keeps the length, so a position found in this copy also fits the
        // original text.
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const size_t exe = lower.find(".exe");
        const size_t end = exe == std::string::npos ? rest.find(' ') : exe + 4;
        split.program = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    split.arguments = SplitArguments(rest);
    return split;
}

std::string InstallFolderOf(const UninstallEntry& entry) {
    const std::string location = Unquoted(entry.installLocation);
    if (!location.empty()) {
        return location;
    }
    const std::string program = SplitUninstallCommand(entry.uninstallCommand).program;
    const size_t slash = program.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : Unquoted(program.substr(0, slash));
}

} // namespace quarix
