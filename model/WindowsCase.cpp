/*
 * Folds UTF-8 text to the letter case in which Windows compares names. AppendWindowsFolded handles
 * ASCII bytes itself and passes the rest through DecodeUtf8, WindowsUpperCase and AppendUtf8.
 * WindowsUpperCase searches a table of runs by halves, so the runs have to be sorted by their
 * first code and must not overlap.
 */
#include "model/WindowsCase.h"

#include "model/Utf8Text.h"

#include <algorithm>

namespace quarix {

namespace {

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t WindowsUpperCase(char32_t c) {
    if (c > 0xFFFF) {
        return c;
    }
    const detail::UpperCaseRun* begin = detail::kUpperCaseRuns;
    const detail::UpperCaseRun* end = begin + detail::kUpperCaseRunCount;
    // The last run that starts at or before c.
    const auto* run = std::upper_bound(
        begin, end, c, [](char32_t code, const detail::UpperCaseRun& r) { return code < r.first; });
    if (run == begin) {
        return c;
    }
    --run;
    // Codes between the steps keep their value: in a run from 0x101 with step 2, 0x103 would be
    // mapped, but 0x102 would not, as 1 % 2 is not 0.
    if (c > run->last || (c - run->first) % run->step != 0) {
        return c;
    }
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

// The result is added to what out already holds; nothing is cleared.
void AppendWindowsFolded(std::string_view text, std::string& out) {
    size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
            ++at;
            continue;
        }
        const auto [code, length] = DecodeUtf8(text.substr(at));
        if (length == 0) {
            // Moving on by a single byte lets decoding pick up again at the next valid character.
            out += text[at];
            ++at;
            continue;
        }
        AppendUtf8(WindowsUpperCase(code), out);
        at += length;
    }
}

std::string WindowsFolded(std::string_view text) {
    std::string folded;
    AppendWindowsFolded(text, folded);
    return folded;
}

} // namespace quarix
