/*
 * Checks the quoting of single arguments and the joining of a whole command line. Quoting is
 * compared with fixed results, one for each kind of argument. Joining is checked by a round trip:
 * SplitLikeWindows takes the joined line apart again, and the pieces must equal the program and
 * arguments that went in. The splitter is written out here, so the test needs no Windows call.
 */
#include "platform/WindowsCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarix {
namespace {

// Splits the arguments after the program's name as CommandLineToArgvW does: blanks and
// tabs separate outside quotes; 2n backslashes before a quote give n and the quote
// opens or closes; 2n+1 give n and a literal quote; other backslashes stand for
// themselves.
std::vector<std::string> SplitLikeWindows(std::string_view line) {
    std::vector<std::string> arguments;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        // The end is tested only after blanks are skipped, so trailing blanks add no empty
        // argument.
        if (i == line.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        // A pair of quotes with nothing between enters this loop, toggles twice and leaves an
        // empty argument, which is still pushed.
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and toggle quoting.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
                    argument += line[i++];
                }
            }
        }
        arguments.push_back(argument);
    }
}

TEST(QuoteWindowsArgument, QuotesOnlyWhatWouldOtherwiseSplitOrVanish) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.nsi", "plain.nsi"},
        {R"(C:\dir\script.nsi)", R"(C:\dir\script.nsi)"}, // backslashes alone stay
        {"", R"("")"},
        {"a b", R"("a b")"},
        {"a\tb", "\"a\tb\""},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\My Scripts\)", R"("C:\My Scripts\\")"}, // the closing quote stays a quote
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(C:\dir\ /X)", R"("C:\dir\ /X")"},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(QuoteWindowsArgument(argument), expected) << argument;
    }
}

TEST(JoinWindowsCommandLine, EveryArgumentSplitsBackAsItWas) {
    const std::string program = R"(C:\Program Files (x86)\NSIS\makensisw.exe)";
    const std::vector<std::string> arguments = {
        R"(C:\My Projects\setup.nsi)",
        R"(C:\Projects\a /X b.nsi)",
        R"(C:\a "quoted" name.nsi)",
        R"(\\server\share\)",
        R"(ends with quote")",
        R"(\")",
        "",
        "tab\there",
        "/DVERSION=1.0",
    };
    const std::string line = JoinWindowsCommandLine(program, arguments);
    // The splitter reads the whole line, so the program comes back as the first piece.
    std::vector<std::string> expected{program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(SplitLikeWindows(line), expected) << line;
    EXPECT_EQ(JoinWindowsCommandLine(R"(C:\NSIS\makensisw.exe)", {R"(C:\My Scripts\a.nsi)"}),
              R"(C:\NSIS\makensisw.exe "C:\My Scripts\a.nsi")");
}

} // namespace
} // namespace quarix
