/*
 * Converts between the comma-separated languages text and a list of names, and checks that text
 * against the installed languages. LanguagesProblem parses with LanguagesOf, so it judges the same
 * names a caller gets from that function. It stops at the first problem in list order.
 */
#include "model/LanguageList.h"

#include "model/Strings.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <unordered_set>

namespace quarix {

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

std::vector<std::string> LanguagesOf(std::string_view value) {
    std::vector<std::string> languages;
    size_t from = 0;
    // Uses <= so that the text after the last comma, even when empty, gets its own pass; from then
    // becomes size + 1 and ends the loop. "German, ,English," gives "German" and "English".
    while (from <= value.size()) {
        size_t comma = value.find(',', from);
        if (comma == std::string_view::npos) {
            comma = value.size();
        }
        const std::string_view name = Strings::TrimView(value.substr(from, comma - from));
        if (!name.empty()) {
            languages.emplace_back(name);
        }
        from = comma + 1;
    }
    if (languages.empty()) {
        languages.emplace_back(kEnglishLanguage);
    }
    return languages;
}

std::string JoinLanguages(const std::vector<std::string>& languages) {
    std::string text;
    for (const std::string& language : languages) {
        text += text.empty() ? "" : ", ";
        text += language;
    }
    return text;
}

std::string LanguagesProblem(std::string_view value, const std::vector<std::string>& available) {
    const std::vector<std::string> languages = LanguagesOf(value);
    // Both sets hold views into strings owned by the two vectors, which stay unchanged while the
    // sets are in use.
    const std::unordered_set<std::string_view> provided(available.begin(), available.end());
    std::unordered_set<std::string_view> seen;
    for (const std::string& language : languages) {
        if (!seen.insert(language).second) {
            return Quoted(language) + " is listed twice. Name each language once.";
        }
        // With no list to check against, the name passes, but the duplicate test above has already
        // run.
        if (available.empty() || provided.contains(language)) {
            continue;
        }
        // makensis finds a language file by its name as the file system spells it.
        const auto nearly =
            std::find_if(available.begin(), available.end(), [&](const std::string& name) {
                return EqualIgnoringAsciiCase(name, language);
            });
        std::string problem = Quoted(language) + " is not a language of this NSIS installation.";
        // The lookup above needs the exact spelling, so "german" fails where "German" is provided,
        // and this case-insensitive match offers the right one.
        if (nearly != available.end()) {
            problem += " Did you mean " + Quoted(*nearly) + "?";
        } else {
            problem += " Pick the languages from the list.";
        }
        return problem;
    }
    return {};
}

} // namespace quarix
