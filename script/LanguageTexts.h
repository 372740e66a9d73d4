#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The texts Quarix itself puts into an installer that speaks more than English: each
// becomes a language string of that name, in the installer's languages where Quarix has
// a translation and in English otherwise. The texts name defines of the script, and a
// character beyond ASCII is written ${U+XXXX}, so the script's bytes read the same in
// any code page (such an installer is Unicode).
struct InstallerText {
    std::string_view name;         // the language string's name: $(name) in the script
    std::string_view english;      // what an English-only installer shows
    bool onlyWithRunAfter = false; // used only where the finish page offers to run the program
};

inline constexpr std::array<InstallerText, 3> kInstallerTexts = {{
    {"RunAfterInstallText", "Run ${APPLICATION_NAME}", true},
    {"FinishPageLinkText", "Visit the ${APPLICATION_PUBLISHER} site for the latest news"},
    {"UninstallLinkName", "Uninstall ${APPLICATION_NAME}"},
}};

// Text `textIndex` of kInstallerTexts in the language (named as its NSIS file names it),
// or its English text.
std::string_view InstallerTextIn(std::string_view language, size_t textIndex);

// The languages Quarix has translations for, sorted.
std::vector<std::string_view> TranslatedLanguages();

// The NSIS constant part of a language: "GERMAN" for German (${LANG_GERMAN}).
std::string LanguageConstantName(std::string_view language);

} // namespace quarix
