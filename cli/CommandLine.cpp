/*
 * Sorts the words after a command's name into an Invocation in one left-to-right pass, and answers
 * questions about the result. ParseInvocation looks options up in the command's own list and
 * counts the other arguments only after the pass, so an unknown option is reported before a
 * missing argument. Bad input leaves as a UsageError; a help request returns early with only
 * helpWanted set.
 */
#include "cli/CommandLine.h"

#include "cli/CliErrors.h"

#include <algorithm>

namespace quarix::cli {

std::optional<std::string> Invocation::Value(std::string_view option) const {
    const auto found = options.find(option);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

// A repeating option is stored in both maps, so `repeated` is asked first: `options` holds only
// its last value. An absent option gives an empty vector.
std::vector<std::string> Invocation::Values(std::string_view option) const {
    const auto found = repeated.find(option);
    if (found != repeated.end()) {
        return found->second;
    }
    const std::optional<std::string> one = Value(option);
    return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
}

namespace {

const OptionDefinition* FindOption(const std::vector<OptionDefinition>& options,
                                   std::string_view name) {
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [name](const OptionDefinition& known) { return known.name == name; });
    return found == options.end() ? nullptr : &*found;
}

bool IsHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

} // namespace

Invocation ParseInvocation(const std::vector<std::string>& words,
                           const std::vector<OptionDefinition>& options,
                           const std::vector<std::string_view>& required, bool moreAllowed) {
    Invocation invocation;
    // Help wins over every other mistake on the line.
    const auto end = std::find(words.begin(), words.end(), "--");
    // Only words before the first "--" count, but a --help standing where an option's value
    // belongs still asks for help.
    if (std::any_of(words.begin(), end, [](const std::string& word) { return IsHelp(word); })) {
        invocation.helpWanted = true;
        return invocation;
    }

    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word == "-" || !word.starts_with("-")) {
            invocation.arguments.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t equals = word.find('=');
        // Without a '=', `equals` is npos and the whole word is the name; "--folder=a=b" splits
        // into --folder and "a=b".
        const std::string_view name = std::string_view(word).substr(0, equals);
        const OptionDefinition* option = FindOption(options, name);
        if (option == nullptr) {
            throw UsageError("unknown option \"" + std::string(name) + "\"");
        }
        if (invocation.Has(name) && !option->Repeats()) {
            throw UsageError(std::string(name) + " is given twice");
        }
        std::string value;
        if (option->TakesValue()) {
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < words.size()) {
                // The next word is taken even when it starts with a dash; the increment keeps the
                // loop from reading it again.
                value = words[++i];
            } else {
                throw UsageError(std::string(name) + " needs a value: " + std::string(name) + " " +
                                 std::string(option->valueName));
            }
        } else if (equals != std::string::npos) {
            throw UsageError(std::string(name) + " takes no value");
        }
        // This copy must come before the move below, which empties `value`.
        if (option->Repeats()) {
            invocation.repeated[std::string(name)].push_back(value);
        }
        invocation.options.insert_or_assign(std::string(name), std::move(value));
    }

    const size_t count = invocation.arguments.size();
    // `count` is also the index of the first missing name: one argument for FILE, PATTERN reports
    // PATTERN.
    if (count < required.size()) {
        throw UsageError("missing " + std::string(required[count]));
    }
    if (!moreAllowed && count > required.size()) {
        throw UsageError("unexpected argument \"" + invocation.arguments[required.size()] + "\"");
    }
    return invocation;
}

} // namespace quarix::cli
