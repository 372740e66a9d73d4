/*
 * Checks how a typed destination folder becomes its Windows form or is refused with a message, and
 * how two such folders are joined. Both tables pair an input with its expected outcome and run
 * through the same call, NormalizeDestinationFolder. A caller has to look at `refusal` to learn
 * the outcome: an empty `folder` also comes from the valid input "", which means the installation
 * folder itself.
 */
#include "model/DestinationFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace quarix {
namespace {

TEST(NormalizeDestinationFolder, AcceptsFoldersBelowTheInstallFolder) {
    // Either slash separates names, runs of them count as one and a trailing one is dropped:
    // "a//b\\\\c/" gives "a\\b\\c". Leading blanks, "$" and non-ASCII bytes pass unchanged.
    // "COM0", "LPT10", "console" and "nul1" only resemble device names, and dots are refused only
    // at the end of a name.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"platforms", "platforms"},
        {"tools\\bin", "tools\\bin"},
        {"tools/bin", "tools\\bin"},
        {"a//b\\\\c/", "a\\b\\c"},
        {"share/", "share"},
        {" lead\\x.y\\$data\\v1.2", " lead\\x.y\\$data\\v1.2"},
        {"Lib\\\xc3\xa9t\xc3\xa9", "Lib\\\xc3\xa9t\xc3\xa9"},
        {"COM0\\LPT10\\console\\nul1", "COM0\\LPT10\\console\\nul1"},
        {"..a\\a..b\\.hidden", "..a\\a..b\\.hidden"},
    };
    for (const auto& [typed, folder] : cases) {
        const FolderCheck check = NormalizeDestinationFolder(typed);
        EXPECT_EQ(check.refusal, "") << typed;
        EXPECT_EQ(check.folder, folder) << typed;
    }
}

TEST(NormalizeDestinationFolder, RefusesWhatCannotLieBelowTheInstallFolder) {
    // Messages about the whole path quote all that was typed, those about a name quote just that
    // name: "x\\wh?t" is refused for "wh?t". One letter before the colon is a drive, so "d:" and
    // "ab:c" get different messages. Likewise ".." leads out, while "." is a name ending in a dot.
    // Device names match in any case and with an extension, as "AUX.txt" does.
    const std::pair<std::string, std::string> cases[] = {
        {"\\Windows", "The folder \"\\Windows\" is an absolute path; give a folder below the "
                      "installation folder, such as \"platforms\"."},
        {"/usr/lib", "The folder \"/usr/lib\" is an absolute path; give a folder below the "
                     "installation folder, such as \"platforms\"."},
        {"\\\\server\\share", "The folder \"\\\\server\\share\" is an absolute path; give a "
                              "folder below the installation folder, such as \"platforms\"."},
        {"C:\\Apps", "The folder \"C:\\Apps\" names a drive; give a folder below the "
                     "installation folder, such as \"platforms\"."},
        {"d:", "The folder \"d:\" names a drive; give a folder below the installation folder, "
               "such as \"platforms\"."},
        {"..", "The folder \"..\" would lead out of the installation folder."},
        {"a/../../b", "The folder \"a/../../b\" would lead out of the installation folder."},
        {"ab:c", "The folder name \"ab:c\" contains \":\", which Windows does not allow in names."},
        {"x\\wh?t", "The folder name \"wh?t\" contains \"?\", which Windows does not allow in "
                    "names."},
        {"a<b", "The folder name \"a<b\" contains \"<\", which Windows does not allow in names."},
        {"a>b", "The folder name \"a>b\" contains \">\", which Windows does not allow in names."},
        {"a\"b",
         "The folder name \"a\"b\" contains \"\"\", which Windows does not allow in names."},
        {"a|b", "The folder name \"a|b\" contains \"|\", which Windows does not allow in names."},
        {"*", "The folder name \"*\" contains \"*\", which Windows does not allow in names."},
        {"tab\there", "The folder name \"tab\there\" contains a control character, which Windows "
                      "does not allow in names."},
        {"docs.\\x", "The folder name \"docs.\" ends in a dot, which Windows does not allow."},
        {".", "The folder name \".\" ends in a dot, which Windows does not allow."},
        {"x\\docs \\y", "The folder name \"docs \" ends in a blank, which Windows does not allow."},
        {" ", "The folder name \" \" ends in a blank, which Windows does not allow."},
        {"con", "The folder name \"con\" is reserved by Windows for a device."},
        {"x/AUX.txt", "The folder name \"AUX.txt\" is reserved by Windows for a device."},
        {"Lpt9", "The folder name \"Lpt9\" is reserved by Windows for a device."},
    };
    for (const auto& [typed, refusal] : cases) {
        const FolderCheck check = NormalizeDestinationFolder(typed);
        EXPECT_EQ(check.refusal, refusal) << typed;
        // A refusal hands back no partly normalized folder, even where the names before the bad
        // one were fine, as in "x\\docs \\y".
        EXPECT_EQ(check.folder, "") << typed;
    }
}

// The separator is added only between two non-empty sides. Joining "" and "b\\c" with one would
// give "\\b\\c", which NormalizeDestinationFolder refuses as an absolute path.
TEST(JoinFolders, EitherSideMayBeTheInstallFolder) {
    EXPECT_EQ(JoinFolders("", ""), "");
    EXPECT_EQ(JoinFolders("a", ""), "a");
    EXPECT_EQ(JoinFolders("", "b\\c"), "b\\c");
    EXPECT_EQ(JoinFolders("a", "b\\c"), "a\\b\\c");
}

} // namespace
} // namespace quarix
