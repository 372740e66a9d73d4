#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The macros of a custom code file that the generated script calls, each where its
// name says: at the top level after the includes, in .onInit, at the end of the install
// section, at the start of the uninstall section, and in un.onInit.
inline constexpr std::array<std::string_view, 5> kCustomCodeMacros = {
    "customHeader", "customInit", "customInstall", "customUnInstall", "customUnInit"};

// The names of the macros the text defines ("!macro NAME ..." lines), in text order.
std::vector<std::string> MacrosDefinedIn(std::string_view text);

// The known macro a name comes close to (another letter case, or one or two letters
// added, dropped or changed: "customInstal"), or empty text for a known name or one
// not close to any.
std::string_view NearMissOfCustomMacro(std::string_view name);

} // namespace quarix
