#pragma once

#include <string_view>

// View-based forms of the keyword helpers of Strings, for the import's hot loop: they
// give the same texts as Trim, StartsWithKeyword and ValueAfterKeyword, but point into
// the line instead of copying it, so reading a large script allocates only for what
// it keeps.
namespace quarix::ImportLineReading {

// The line without the bytes of code 32 or less at either end.
std::string_view TrimmedView(std::string_view line);

// Whether an already trimmed line begins with the keyword (letter case counts).
inline bool BeginsWith(std::string_view trimmedLine, std::string_view keyword) {
    return trimmedLine.substr(0, keyword.size()) == keyword;
}

// The trimmed rest of an already trimmed line after the keyword's length, with its first
// and last byte dropped when it begins with a double quote.
std::string_view ValueAfterKeywordView(std::string_view trimmedLine, std::string_view keyword);

} // namespace quarix::ImportLineReading
