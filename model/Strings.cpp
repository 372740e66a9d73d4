/*
 * Cuts, searches, splits and joins text for the script generator and the import. The keyword
 * helpers look at a line only after TrimView, so blanks around a line or its value do not count.
 * Positions and counts are signed, so a computed value below 1 is harmless: Piece clamps it or
 * returns empty text.
 */
#include "model/Strings.h"

#include "platform/AsciiText.h"

namespace quarix::Strings {

std::string_view TrimView(std::string_view t) {
    return TrimControlsAndBlanks(t);
}

std::string Trim(std::string_view t) {
    return std::string(TrimView(t));
}

std::string Piece(std::string_view t, long long from, long long count) {
    if (from < 1) {
        from = 1;
    }
    const auto length = static_cast<long long>(t.size());
    if (from > length || count < 1) {
        return {};
    }
    // Comparing count with what is left avoids adding it to from, which could overflow.
    // Piece("abcd", 3, 9) has 2 bytes available and gives "cd".
    const long long available = length - from + 1;
    return std::string(t.substr(static_cast<size_t>(from - 1),
                                static_cast<size_t>(count < available ? count : available)));
}

long long Find(std::string_view s, std::string_view t) {
    if (s.empty()) {
        return 0;
    }
    const size_t at = t.find(s);
    return at == std::string_view::npos ? 0 : static_cast<long long>(at) + 1;
}

bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
    // This compares a prefix, not a word: "File" also matches a line that begins with "FileOpen".
    return TrimView(line).substr(0, keyword.size()) == keyword;
}

std::string_view ValueAfterKeywordView(std::string_view line, std::string_view keyword) {
    const std::string_view t = TrimView(line);
    // The keyword's length is skipped without comparing its bytes, so StartsWithKeyword has to be
    // asked first.
    const std::string_view rest = t.size() > keyword.size() ? t.substr(keyword.size()) : "";
    std::string_view v = TrimView(rest);
    if (!v.empty() && v.front() == '"') {
        // First and last byte go, whatever the last one is; one or two bytes leave nothing.
        v = v.size() > 2 ? v.substr(1, v.size() - 2) : "";
    }
    return v;
}

std::string ValueAfterKeyword(std::string_view line, std::string_view keyword) {
    return std::string(ValueAfterKeywordView(line, keyword));
}

std::string StripEnclosing(std::string_view text, std::string_view delimiter) {
    const auto n = static_cast<long long>(delimiter.size());
    const auto length = static_cast<long long>(text.size());
    if (Piece(text, 1, n) == delimiter && Piece(text, length - n + 1, n) == delimiter) {
        // A text that is one single delimiter matches at both ends with the same bytes; for '"'
        // the count is 1 - 2 = -1, and Piece gives empty text.
        return Piece(text, n + 1, length - 2 * n);
    }
    return std::string(text);
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator,
                                   long long limit) {
    std::vector<std::string> parts;
    // Empty text gives no parts. Without a limit, a separator at the very end adds no empty part
    // either, so "a," gives just "a" and JoinText does not restore the comma.
    while (!text.empty()) {
        size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
        // With a limit of 2, "a,b,c" gives "a" and "b,c".
        if (at != std::string_view::npos && limit > 0 && --limit == 0) {
            at = std::string_view::npos; // the separator that reaches the limit stays
        }
        if (at == std::string_view::npos) {
            parts.emplace_back(text);
            break;
        }
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    return parts;
}

std::string JoinText(const std::vector<std::string>& list, std::string_view separator) {
    std::string result;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            result += separator;
        }
        result += list[i];
    }
    return result;
}

} // namespace quarix::Strings
