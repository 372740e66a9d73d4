/*
 * Looks up the installer's own texts in a fixed table and turns language names into NSIS constant
 * names. A language is matched by its exact name, so "german" misses the German texts and gets the
 * English ones. The texts returned are views of string literals and stay valid for the whole run.
 */
#include "script/LanguageTexts.h"

#include "platform/AsciiText.h"

#include <algorithm>

namespace quarix {

namespace {

struct Translation {
    std::string_view language;
    // In the order of kInstallerTexts.
    std::array<std::string_view, kInstallerTexts.size()> texts;
};

// A text added to kInstallerTexts needs one in each language here: a shorter list still compiles
// and leaves an empty text, which InstallerTextIn would return instead of the English one.
constexpr std::array<Translation, 5> kTranslations = {{
    {"Dutch",
     {"${APPLICATION_NAME} starten",
      "Bezoek de website van ${APPLICATION_PUBLISHER} voor het laatste nieuws",
      "${APPLICATION_NAME} verwijderen"}},
    {"French",
     {"Lancer ${APPLICATION_NAME}",
      "Visitez le site de ${APPLICATION_PUBLISHER} pour les derni${U+00E8}res nouvelles",
      "D${U+00E9}sinstaller ${APPLICATION_NAME}"}},
    {"German",
     {"${APPLICATION_NAME} starten",
      "Aktuelle Neuigkeiten auf der Website von ${APPLICATION_PUBLISHER}",
      "${APPLICATION_NAME} deinstallieren"}},
    {"Italian",
     {"Avvia ${APPLICATION_NAME}",
      "Visita il sito di ${APPLICATION_PUBLISHER} per le ultime notizie",
      "Disinstalla ${APPLICATION_NAME}"}},
    {"Spanish",
     {"Ejecutar ${APPLICATION_NAME}",
      "Visite el sitio de ${APPLICATION_PUBLISHER} para ver las ${U+00FA}ltimas noticias",
      "Desinstalar ${APPLICATION_NAME}"}},
}};

} // namespace

std::string_view InstallerTextIn(std::string_view language, size_t textIndex) {
    for (const Translation& translation : kTranslations) {
        if (translation.language == language) {
            // An index past the last text throws std::out_of_range, here as in the English
            // fallback.
            return translation.texts.at(textIndex);
        }
    }
    return kInstallerTexts.at(textIndex).english;
}

std::vector<std::string_view> TranslatedLanguages() {
    std::vector<std::string_view> languages;
    for (const Translation& translation : kTranslations) {
        languages.push_back(translation.language);
    }
    // Keeps the result in order wherever a language is added to the table.
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string LanguageConstantName(std::string_view language) {
    std::string name(language);
    for (char& c : name) {
        c = static_cast<char>(FoldAsciiLetter(c));
    }
    return name;
}

} // namespace quarix
