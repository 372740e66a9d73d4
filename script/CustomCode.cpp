/*
 * Finds the names of the macros that a custom code text defines, and tells whether a name looks
 * like a misspelling of one that the generated script calls. MacrosDefinedIn works line by line;
 * NearMissOfCustomMacro first rules out an exact match, then measures the name against each known
 * macro with Distance.
 */
#include "script/CustomCode.h"

#include "model/Strings.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace quarix {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Edit distance with letter case ignored, given up past `most` (the names are short).
size_t Distance(std::string_view a, std::string_view b, size_t most) {
    // Each edit changes the length by at most one, so such a pair is past the limit without
    // filling the table.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) {
        return most + 1;
    }
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // Drops a letter of a, adds one of b, or changes one: "customInstal" against
            // "customInstall" ends at 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<std::string> MacrosDefinedIn(std::string_view text) {
    std::vector<std::string> names;
    for (const std::string& line : Strings::SplitText(text, "\n", 0)) {
        std::string_view rest = Strings::TrimView(line);
        constexpr std::string_view kMacro = "!macro";
        // The size test must come first, as it guards the index; the blank keeps "!macroend" out.
        if (rest.size() <= kMacro.size() || !IsBlank(rest[kMacro.size()]) ||
            !EqualIgnoringAsciiCase(rest.substr(0, kMacro.size()), kMacro)) {
            continue;
        }
        rest = Strings::TrimView(rest.substr(kMacro.size()));
        size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) {
            ++end;
        }
        if (end > 0) {
            names.emplace_back(rest.substr(0, end));
        }
    }
    return names;
}

std::string_view NearMissOfCustomMacro(std::string_view name) {
    constexpr size_t kMost = 2;
    for (const std::string_view known : kCustomCodeMacros) {
        if (name == known) {
            return {};
        }
    }
    std::string_view nearest;
    size_t nearestDistance = kMost + 1;
    for (const std::string_view known : kCustomCodeMacros) {
        const size_t distance = Distance(name, known, kMost);
        // A rejected macro comes back as 3 and never passes; on a tie the earlier macro stays.
        if (distance < nearestDistance) {
            nearest = known;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace quarix
