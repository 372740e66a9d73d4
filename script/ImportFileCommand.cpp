/*
 * Turns the text after a File command into a FileCommand, and matches names against patterns.
 * ReadFileCommand has CommandArguments split the text, takes options from the front until an
 * argument is not one, and keeps everything from there on as sources, even a later /r.
 * MatchesWildcard and HasWildcard work on plain text and need no parsed command. No state is
 * shared between calls, and text that cannot be read comes back as nullopt.
 */
#include "script/ImportFileCommand.h"

#include "platform/AsciiText.h"

#include <algorithm>

namespace quarix {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsOption(std::string_view argument, std::string_view option) {
    return EqualIgnoringAsciiCase(argument, option); // makensis takes them in any case
}

} // namespace

std::optional<std::vector<std::string>> CommandArguments(std::string_view text) {
    std::vector<std::string> arguments;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        // Tested only where an argument starts: `a;b` stays one argument, while `a ;b` gives just
        // `a`.
        if (at == text.size() || text[at] == ';' || text[at] == '#') {
            return arguments;
        }
        const char first = text[at];
        if (first == '"' || first == '\'' || first == '`') {
            std::string argument;
            size_t end = at + 1;
            for (; end < text.size() && text[end] != first; ++end) {
                // $\" is a quote inside the text, not its end.
                if (text[end] == '$' && end + 2 < text.size() && text[end + 1] == '\\') {
                    // All three characters are kept as written, so `"a$\"b"` gives `a$\"b` and the
                    // "$" is still there for callers to find.
                    argument.append(text.substr(end, 3));
                    end += 2;
                    continue;
                }
                argument += text[end];
            }
            if (end == text.size()) {
                return std::nullopt;
            }
            arguments.push_back(std::move(argument));
            at = end + 1;
        } else {
            // For the last word find_first_of gives npos, which min turns into the end of the
            // text.
            const size_t end = std::min(text.size(), text.find_first_of(" \t", at));
            arguments.emplace_back(text.substr(at, end - at));
            at = end;
        }
    }
}

std::optional<FileCommand> ReadFileCommand(std::string_view text) {
    const std::optional<std::vector<std::string>> arguments = CommandArguments(text);
    if (!arguments) {
        return std::nullopt;
    }
    FileCommand command;
    size_t at = 0;
    for (; at < arguments->size(); ++at) {
        const std::string& argument = (*arguments)[at];
        if (IsOption(argument, "/r")) {
            command.recursive = true;
        } else if (IsOption(argument, "/nonfatal")) {
            command.nonfatal = true;
        } else if (IsOption(argument, "/a")) {
            command.keepsAttributes = true;
        } else if (IsOption(argument, "/x")) {
            // The pattern is the next argument, so the index moves here and once more in the loop
            // header.
            if (++at == arguments->size()) {
                return std::nullopt;
            }
            command.excluded.push_back((*arguments)[at]);
        } else if (argument.size() > 7 &&
                   IsOption(std::string_view(argument).substr(0, 7), "/oname=")) {
            command.outName = argument.substr(7);
        } else {
            break;
        }
    }
    command.sources.assign(arguments->begin() + static_cast<long>(at), arguments->end());
    if (command.sources.empty()) {
        return std::nullopt;
    }
    return command;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // A name without a dot, such as README, would otherwise fail on the dot in the pattern.
    if (pattern == "*.*") {
        pattern = "*";
    }
    // The classic linear match: on a mismatch, the last "*" takes one character more.
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || FoldAsciiLetter(pattern[p]) == FoldAsciiLetter(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::string_view::npos) {
            // For "abcb" and "*b", the first "b" matches but leaves "cb" over, so the star grows
            // to "abc" and the last "b" ends both.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty rest: "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace quarix
