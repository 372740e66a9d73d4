#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The installer's languages as the "Languages" row holds them: the names of NSIS's
// Modern UI language files ("German" for German.nsh), separated by commas, blanks around
// a name ignored. The first is the installer's default, the one it starts in when the
// system's language is none of them.
inline constexpr std::string_view kDefaultLanguages = "English";
inline constexpr std::string_view kEnglishLanguage = "English";

// The names in the order given, empty names left out; English when there is none.
std::vector<std::string> LanguagesOf(std::string_view value);

// The row's text for these names: "German, English".
std::string JoinLanguages(const std::vector<std::string>& languages);

// Why the value cannot build an installer, as one or more sentences; empty when it can.
// `available` holds the languages this NSIS provides; when it is empty (no NSIS found)
// only what needs no NSIS is judged: a language named twice.
std::string LanguagesProblem(std::string_view value, const std::vector<std::string>& available);

} // namespace quarix
