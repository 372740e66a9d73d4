#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The arguments of a command as makensis splits them: blanks separate them, one that
// begins with a double quote, a single quote or a back quote runs to the same quote (the
// quotes go), and ";" or "#" at the start of an argument begins a comment. Nothing when
// a quote is never closed.
std::optional<std::vector<std::string>> CommandArguments(std::string_view text);

// A File command of another maker's script: its options and what it names.
struct FileCommand {
    bool recursive = false;             // /r
    bool nonfatal = false;              // /nonfatal: nothing found is a warning only
    bool keepsAttributes = false;       // /a
    std::vector<std::string> excluded;  // the patterns of the /x options
    std::optional<std::string> outName; // /oname=: where the one file goes, and its name
    std::vector<std::string> sources;   // files, folders or wildcards, as written
};

// The command of the text after "File". Nothing when it cannot be read: an open quote,
// a /x without its pattern, or no file named.
std::optional<FileCommand> ReadFileCommand(std::string_view text);

// True when the name matches the pattern, "*" standing for any run of characters and
// "?" for one, ASCII letters in either case (Windows names); "*.*" matches every name.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

bool HasWildcard(std::string_view text);

} // namespace quarix
