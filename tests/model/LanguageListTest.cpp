/*
 * Checks the comma-separated language value of a project. LanguagesOf splits it into names,
 * JoinLanguages writes names back with a comma and a blank between them, and LanguagesProblem
 * returns the message for a value that cannot be used, or empty text if there is none.
 */
#include "model/LanguageList.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using Names = std::vector<std::string>;

TEST(LanguageList, NamesInTheirOrderWithBlanksAndEmptyNamesLeftOut) {
    // A value with no name left in it, such as " , ", falls back to English instead of giving an
    // empty list.
    const std::vector<std::pair<std::string_view, Names>> cases = {
        {"English", {"English"}},
        {"German, English", {"German", "English"}},
        {"French,German ,  English", {"French", "German", "English"}},
        {" German ,, English, ", {"German", "English"}},
        {"PortugueseBR", {"PortugueseBR"}},
        {"", {"English"}},
        {" , ", {"English"}},
    };
    for (const auto& [value, names] : cases) {
        EXPECT_EQ(LanguagesOf(value), names) << value;
    }
    EXPECT_EQ(JoinLanguages({"German", "English"}), "German, English");
    EXPECT_EQ(JoinLanguages(LanguagesOf("French,German")), "French, German");
}

TEST(LanguageList, ProblemsNameTheLanguage) {
    const Names available = {"English", "French", "German", "PortugueseBR"};
    // Availability is matched by exact spelling: "portuguesebr" is refused, and the name differing
    // only in letter case is offered. The empty value passes, as it reads as English.
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"German, English", ""},
        {"", ""},
        {"Klingon", "\"Klingon\" is not a language of this NSIS installation. Pick the "
                    "languages from the list."},
        {"English, portuguesebr",
         "\"portuguesebr\" is not a language of this NSIS installation. Did you mean "
         "\"PortugueseBR\"?"},
        {"German, English, German", "\"German\" is listed twice. Name each language once."},
    };
    for (const auto& [value, problem] : cases) {
        EXPECT_EQ(LanguagesProblem(value, available), problem) << value;
    }
    // Without an NSIS to ask, only a repeated name is known to be wrong.
    EXPECT_EQ(LanguagesProblem("Klingon", {}), "");
    EXPECT_NE(LanguagesProblem("Klingon, Klingon", {}), "");
}

} // namespace
} // namespace quarix
