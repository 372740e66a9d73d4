#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarix {

// The letter NTFS compares a character as: its simple upper-case mapping, for the
// characters of the Basic Multilingual Plane (NTFS upper-cases each UTF-16 unit, so
// characters beyond it compare as they are).
char32_t WindowsUpperCase(char32_t c);

// The UTF-8 text with every character replaced by WindowsUpperCase of it; bytes that
// are not valid UTF-8 stay as they are. Two names are one to Windows exactly when
// their folded texts are equal.
void AppendWindowsFolded(std::string_view text, std::string& out);

// The text as AppendWindowsFolded folds it, on its own.
std::string WindowsFolded(std::string_view text);

namespace detail {
// A run of code points [first, last], every `step`-th of them, mapped to code + delta.
struct UpperCaseRun {
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t step;
    std::int32_t delta;
};
extern const UpperCaseRun kUpperCaseRuns[];
extern const size_t kUpperCaseRunCount;
} // namespace detail

} // namespace quarix
