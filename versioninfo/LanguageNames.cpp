/*
 * Turns a language identifier into a name by binary search in a table built at compile time. The
 * search depends on the table's order, so a compile-time check guards that order and a misplaced
 * entry stops the build. The table's first entry doubles as the answer for identifiers that have
 * no entry, so a lookup gives some name for whatever number comes in.
 */
#include "versioninfo/LanguageNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quarix {

namespace {

struct Language {
    // The search key; the order of the table is the order of these numbers.
    std::uint16_t id;
    // A view of a string literal, which lives as long as the program, so the table owns no memory.
    std::string_view name;
};

// Sorted by identifier. Names in UTF-8, the narrow encoding of this build.
constexpr std::array kLanguages = std::to_array<Language>({
    {0x0000, "Language Neutral"},
    {0x0401, "Arabic (Saudi Arabia)"},
    {0x0402, "Bulgarian (Bulgaria)"},
    {0x0403, "Catalan (Catalan)"},
    {0x0404, "Chinese (Traditional, Taiwan)"},
    {0x0405, "Czech (Czech Republic)"},
    {0x0406, "Danish (Denmark)"},
    {0x0407, "German (Germany)"},
    {0x0408, "Greek (Greece)"},
    {0x0409, "English (United States)"},
    {0x040A, "Spanish (Spain, Traditional Sort)"},
    {0x040B, "Finnish (Finland)"},
    {0x040C, "French (France)"},
    {0x040D, "Hebrew (Israel)"},
    {0x040E, "Hungarian (Hungary)"},
    {0x040F, "Icelandic (Iceland)"},
    {0x0410, "Italian (Italy)"},
    {0x0411, "Japanese (Japan)"},
    {0x0412, "Korean (Korea)"},
    {0x0413, "Dutch (Netherlands)"},
    {0x0414, "Norwegian, Bokmål (Norway)"},
    {0x0415, "Polish (Poland)"},
    {0x0416, "Portuguese (Brazil)"},
    {0x0418, "Romanian (Romania)"},
    {0x0419, "Russian (Russia)"},
    {0x041A, "Croatian (Croatia)"},
    {0x041B, "Slovak (Slovakia)"},
    {0x041C, "Albanian (Albania)"},
    {0x041D, "Swedish (Sweden)"},
    {0x041E, "Thai (Thailand)"},
    {0x041F, "Turkish (Turkey)"},
    {0x0420, "Urdu (Islamic Republic of Pakistan)"},
    {0x0421, "Indonesian (Indonesia)"},
    {0x0422, "Ukrainian (Ukraine)"},
    {0x0423, "Belarusian (Belarus)"},
    {0x0424, "Slovenian (Slovenia)"},
    {0x0425, "Estonian (Estonia)"},
    {0x0426, "Latvian (Latvia)"},
    {0x0427, "Lithuanian (Lithuania)"},
    {0x0429, "Persian"},
    {0x042A, "Vietnamese (Vietnam)"},
    {0x042D, "Basque (Basque)"},
    {0x0436, "Afrikaans (South Africa)"},
    {0x0439, "Hindi (India)"},
    {0x043E, "Malay (Malaysia)"},
    {0x0804, "Chinese (Simplified, PRC)"},
    {0x0807, "German (Switzerland)"},
    {0x0809, "English (United Kingdom)"},
    {0x080A, "Spanish (Mexico)"},
    {0x080C, "French (Belgium)"},
    {0x0810, "Italian (Switzerland)"},
    {0x0813, "Dutch (Belgium)"},
    {0x0814, "Norwegian, Nynorsk (Norway)"},
    {0x0816, "Portuguese (Portugal)"},
    {0x0C04, "Chinese (Traditional, Hong Kong S.A.R.)"},
    {0x0C07, "German (Austria)"},
    {0x0C09, "English (Australia)"},
    {0x0C0A, "Spanish (Spain, International Sort)"},
    {0x0C0C, "French (Canada)"},
    {0x1004, "Chinese (Simplified, Singapore)"},
    {0x1007, "German (Luxembourg)"},
    {0x1009, "English (Canada)"},
    {0x100C, "French (Switzerland)"},
    {0x1409, "English (New Zealand)"},
    {0x1809, "English (Ireland)"},
    {0x1C09, "English (South Africa)"},
    {0x4009, "English (India)"},
});

// The binary search needs ascending identifiers, so a new entry must go in at its numeric place.
// Equal neighbours pass this check, and the lookup would then find the first of them.
static_assert(std::is_sorted(kLanguages.begin(), kLanguages.end(),
                             [](const Language& a, const Language& b) { return a.id < b.id; }));

} // namespace

std::string LanguageNameOf(std::uint16_t languageId) {
    // Gives the first entry whose identifier is not below the one sought, which need not be equal
    // to it: 0x0417 has no entry and lands on 0x0418.
    const auto found = std::lower_bound(
        kLanguages.begin(), kLanguages.end(), languageId,
        [](const Language& language, std::uint16_t id) { return language.id < id; });
    // The end test must come first, since an identifier above the last entry, such as 0xFFFF,
    // leaves nothing to dereference.
    if (found == kLanguages.end() || found->id != languageId) {
        // Zero is the smallest identifier, so sorting keeps the neutral entry at the front.
        return std::string(kLanguages.front().name);
    }
    return std::string(found->name);
}

} // namespace quarix
