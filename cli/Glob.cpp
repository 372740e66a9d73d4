#include "cli/Glob.h"

#include "model/PathParts.h"

namespace quarix::cli {

namespace {

constexpr size_t kNoMatch = 0;

// Matches one character against the pattern item at `at` ("?", a set, or a literal);
// returns the item's length in the pattern when it matches, kNoMatch otherwise.
size_t MatchOne(std::string_view pattern, size_t at, char c) {
    if (pattern[at] == '?') {
        return 1;
    }
    if (pattern[at] == '[') {
        size_t i = at + 1;
        const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
        if (negated) {
            ++i;
        }
        const size_t first = i;
        bool inSet = false;
        // A "]" first in the set is one of its members.
        while (i < pattern.size() && (pattern[i] != ']' || i == first)) {
            if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
                const auto low = static_cast<unsigned char>(pattern[i]);
                const auto high = static_cast<unsigned char>(pattern[i + 2]);
                const auto byte = static_cast<unsigned char>(c);
                inSet = inSet || (low <= byte && byte <= high);
                i += 3;
            } else {
                inSet = inSet || pattern[i] == c;
                ++i;
            }
        }
        if (i < pattern.size()) {
            return inSet != negated ? i + 1 - at : kNoMatch;
        }
        // No closing "]": the "[" is an ordinary character.
    }
    return pattern[at] == c ? 1 : kNoMatch;
}

} // namespace

bool GlobMatches(std::string_view pattern, std::string_view text) {
    // Greedy with one step back to the last "*": linear in practice, never exponential.
    size_t p = 0;
    size_t t = 0;
    size_t starAt = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            const size_t length = MatchOne(pattern, p, text[t]);
            if (length != kNoMatch) {
                p += length;
                ++t;
                continue;
            }
        }
        if (starAt == std::string_view::npos) {
            return false;
        }
        p = starAt + 1;
        t = ++starText;
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool PathMatches(std::string_view pattern, std::string_view path) {
    const bool wholePath = pattern.find_first_of("/\\") != std::string_view::npos;
    return GlobMatches(pattern, wholePath ? path : FileNamePart(path));
}

} // namespace quarix::cli
