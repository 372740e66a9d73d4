// Quarix's own texts in the installer's languages.
#include "script/LanguageTexts.h"

#include "platform/NsisLanguages.h"
#include "platform/NsisLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quarix {
namespace {

// The defines a text names, each once.
std::set<std::string> DefinesIn(std::string_view text) {
    std::set<std::string> names;
    for (size_t at = text.find("${"); at != std::string_view::npos; at = text.find("${", at + 2)) {
        const std::string name(text.substr(at + 2, text.find('}', at) - at - 2));
        if (!name.starts_with("U+")) {
            names.insert(name);
        }
    }
    return names;
}

// Each translation names what the English text names, and holds ASCII only: a character
// beyond it is a ${U+XXXX}, which reads the same in any code page the script is saved in.
TEST(LanguageTexts, TranslationsNameWhatTheEnglishNamesInAscii) {
    for (const std::string_view language : TranslatedLanguages()) {
        for (size_t text = 0; text < kInstallerTexts.size(); ++text) {
            const std::string_view translated = InstallerTextIn(language, text);
            EXPECT_NE(translated, kInstallerTexts[text].english) << language;
            EXPECT_EQ(DefinesIn(translated), DefinesIn(kInstallerTexts[text].english))
                << language << ": " << translated;
            EXPECT_TRUE(std::all_of(translated.begin(), translated.end(),
                                    [](char c) { return c >= ' ' && c < 0x7F && c != '"'; }))
                << language << ": " << translated;
        }
    }
    EXPECT_EQ(InstallerTextIn("Swedish", 0), kInstallerTexts[0].english);
    EXPECT_EQ(LanguageConstantName("PortugueseBR"), "PORTUGUESEBR");
}

// A translation is found by the name of the language's NSIS file: a name NSIS does not
// know would never be used.
TEST(LanguageTexts, EveryTranslatedLanguageIsOneNsisProvides) {
    const std::string dataDir = FindNsisDataDir(FindNsisDir());
    const std::vector<std::string> available = ModernUiLanguages(dataDir);
    if (available.empty()) {
        GTEST_SKIP() << "no NSIS installation with its language files";
    }
    for (const std::string_view language : TranslatedLanguages()) {
        EXPECT_TRUE(std::find(available.begin(), available.end(), language) != available.end())
            << language;
    }
}

} // namespace
} // namespace quarix
