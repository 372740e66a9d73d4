#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text helpers shared by the script generator and the script import. Their edge
// behaviour decides how a script reads back, so it is exact: positions count from 1,
// comparisons are byte for byte with letter case counting.
namespace quarix::Strings {

// Removes every byte of code 32 or less from both ends.
std::string Trim(std::string_view t);
// The same, as a view into t: for hot loops over many lines.
std::string_view TrimView(std::string_view t);

// At most `count` bytes of t from position `from` (1-based; below 1 counts as 1).
std::string Piece(std::string_view t, long long from, long long count);

// 1-based position of the first s in t; 0 when absent or when s is empty.
long long Find(std::string_view s, std::string_view t);

bool StartsWithKeyword(std::string_view line, std::string_view keyword);
std::string ValueAfterKeyword(std::string_view line, std::string_view keyword);
// The same, as a view into line.
std::string_view ValueAfterKeywordView(std::string_view line, std::string_view keyword);
std::string StripEnclosing(std::string_view text, std::string_view delimiter);

// A limit of n >= 1 gives at most n parts; 0 or a negative limit gives no limit.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator,
                                   long long limit);
std::string JoinText(const std::vector<std::string>& list, std::string_view separator);

} // namespace quarix::Strings
