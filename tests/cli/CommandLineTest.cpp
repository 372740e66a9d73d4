/*
 * Feeds word lists to ParseInvocation and checks the arguments, option values and help flag it
 * hands back, or the UsageError it throws. Most cases go through ParseAdd, which fixes one option
 * table and two named arguments. The others pass their own table to reach repeatable options and
 * the limit on extra arguments.
 */
#include "cli/CommandLine.h"
#include "cli/CliErrors.h"

#include <gtest/gtest.h>

namespace quarix::cli {
namespace {

using Words = std::vector<std::string>;

// An empty second field marks an option that takes no value. The "yes|no" text is also what the
// error for a missing value quotes.
const std::vector<OptionDefinition> kAddOptions{
    {"--shortcut", "yes|no"}, {"--uninstall", "yes|no"}, {"--force", {}}};

// The final true lets more arguments follow the named ones: the first test passes four for FILE
// and PATH.
Invocation ParseAdd(const Words& words) {
    return ParseInvocation(words, kAddOptions, {"FILE", "PATH"}, true);
}

TEST(CommandLine, OptionsStandAnywhereAndDoubleDashEndsThem) {
    // One value comes as the next word and one after "=", so both spellings are covered.
    const Invocation invocation = ParseAdd({"--shortcut", "no", "p.nsi", "a.exe", "--uninstall=yes",
                                            "--force", "--", "--odd name.exe", "-"});
    EXPECT_EQ(invocation.arguments, (Words{"p.nsi", "a.exe", "--odd name.exe", "-"}));
    EXPECT_EQ(invocation.Value("--shortcut"), "no");
    EXPECT_EQ(invocation.Value("--uninstall"), "yes");
    EXPECT_TRUE(invocation.Has("--force"));
    EXPECT_FALSE(invocation.helpWanted);
}

TEST(CommandLine, AnOptionWhoseValueNameEndsInDotsMayRepeatInItsOrder) {
    const std::vector<OptionDefinition> options{{"--from", "OLD.exe..."}, {"--json", {}}};
    const Invocation invocation =
        ParseInvocation({"new.exe", "--from", "1.exe", "--from=2.exe", "--json", "--from", "3.exe"},
                        options, {"FILE"}, false);
    EXPECT_EQ(invocation.Values("--from"), (Words{"1.exe", "2.exe", "3.exe"}));
    EXPECT_EQ(invocation.Values("--json").size(), 1u);
    EXPECT_TRUE(invocation.Values("--other").empty());
    // "--json" has no dots after a value name, so its second use throws where "--from" collects.
    EXPECT_THROW(ParseInvocation({"new.exe", "--json", "--json"}, options, {"FILE"}, false),
                 UsageError);
}

TEST(CommandLine, HelpWinsOverEveryMistake) {
    // Without "-h" this would fail twice over, by an unknown option and by the missing FILE and
    // PATH.
    EXPECT_TRUE(ParseAdd({"--bogus", "-h"}).helpWanted);
    EXPECT_TRUE(ParseAdd({"--help"}).helpWanted);
    // After "--" it is a file name.
    EXPECT_FALSE(ParseAdd({"p.nsi", "--", "--help"}).helpWanted);
}

TEST(CommandLine, MistakesAreToldInOneLine) {
    const struct {
        Words words;
        const char* message;
    } cases[] = {
        {{}, "missing FILE"},
        {{"p.nsi"}, "missing PATH"},
        {{"p.nsi", "a", "--colour"}, "unknown option \"--colour\""},
        {{"p.nsi", "a", "--shortcut"}, "--shortcut needs a value: --shortcut yes|no"},
        {{"p.nsi", "a", "--force=yes"}, "--force takes no value"},
        {{"p.nsi", "a", "--force", "--force"}, "--force is given twice"},
    };
    for (const auto& c : cases) {
        try {
            ParseAdd(c.words);
            // Reached only when nothing was thrown, so a mistake that parses cannot pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // With false, one named argument is also the limit, so "b.nsi" is one too many.
    EXPECT_THROW(ParseInvocation({"a.nsi", "b.nsi"}, {}, {"FILE"}, false), UsageError);
}

} // namespace
} // namespace quarix::cli
