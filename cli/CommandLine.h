#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix::cli {

// An option of a command: a flag (--force), or one that takes a value (--folder DEST).
struct OptionDefinition {
    std::string_view name;      // with its dashes
    std::string_view valueName; // empty for a flag
    bool TakesValue() const { return !valueName.empty(); }
    // A value name ending in "..." ("OLD.exe...") lets the option be given more than once.
    bool Repeats() const { return valueName.ends_with("..."); }
};

// The words after the command's name, sorted into options and the other arguments.
struct Invocation {
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> options; // a flag maps to ""
    bool helpWanted = false;
    // Every value of an option that may repeat, in the order given (its last is in `options`).
    std::map<std::string, std::vector<std::string>, std::less<>> repeated;

    bool Has(std::string_view option) const { return options.contains(option); }
    std::optional<std::string> Value(std::string_view option) const;
    std::vector<std::string> Values(std::string_view option) const;
};

// Sorts the words: "--name value" and "--name=value" for options with a value, "--flag"
// for flags, "-h" or "--help" anywhere asks for help, "--" ends the options. Options
// may stand before, between or after the other arguments. `required` names the
// arguments that must be there, in order (FILE, ...); with `moreAllowed` the last of
// them may repeat. Throws UsageError for an unknown option, a missing or unexpected
// value, an option given twice, a missing argument or one too many.
Invocation ParseInvocation(const std::vector<std::string>& words,
                           const std::vector<OptionDefinition>& options,
                           const std::vector<std::string_view>& required, bool moreAllowed);

} // namespace quarix::cli
