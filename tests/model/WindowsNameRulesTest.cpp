/*
 * Checks which file and folder names are accepted for a Windows install, and what the user is told
 * about the others. The refusal functions return an empty string for a good name and the reason
 * for a bad one. NormalizeDestinationFolder returns both a cleaned folder and a refusal, and the
 * folder is empty when a name in it is too long. The tests go from single names to whole paths,
 * whose last name or parts are judged by the same kind of rules.
 */
#include "model/WindowsNameRules.h"
#include "model/DestinationFolder.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarix {
namespace {

// File names follow the folder names' rules, each refusal with its reason.
TEST(FileNameRefusal, RefusesWhatWindowsCannotHoldWithTheReason) {
    // The second text need only occur in the message, so some rows hold a whole sentence and
    // others just the telling part. Device names are refused in either case and with an extension,
    // as "com1.log" and "Lpt9" show.
    const std::pair<std::string, std::string> cases[] = {
        {"*", "The file name \"*\" contains \"*\", which Windows does not allow in names."},
        {"*.dat", "contains \"*\""},
        {"q?.txt", "contains \"?\""},
        {"star*.txt", "contains \"*\""},
        {"a:b.txt", "contains \":\""},
        {"back\\slash.txt", "contains \"\\\""},
        {"lt<.txt", "contains \"<\""},
        {"gt>.txt", "contains \">\""},
        {"pi|pe.txt", "contains \"|\""},
        {"say\"hi\".txt", "contains \"\"\""},
        {"tab\there", "contains a control character"},
        {"CON.txt", "The file name \"CON.txt\" is reserved by Windows for a device."},
        {"nul", "is reserved by Windows for a device"},
        {"com1.log", "is reserved by Windows for a device"},
        {"Lpt9", "is reserved by Windows for a device"},
        {"trail.", "The file name \"trail.\" ends in a dot, which Windows does not allow."},
        {"trail ", "The file name \"trail \" ends in a blank, which Windows does not allow."},
        {std::string(256, 'n'), "is 256 bytes long, more than the 255 Windows allows."},
        {"${APPLICATION_NAME}.txt", "contains \"${\", which makensis would read as the start "
                                    "of a define's name."},
        {"", "A file name cannot be empty."},
    };
    for (const auto& [name, says] : cases) {
        const std::string refusal = FileNameRefusal(name);
        EXPECT_NE(refusal.find(says), std::string::npos) << name << ": " << refusal;
    }
}

TEST(FileNameRefusal, TakesWhatWindowsHolds) {
    // Near misses of the refused names: "COM0", "LPT10" and "nul1.txt" are no devices, "$" and "{"
    // are harmless unless they stand together as "${", and 255 bytes is the longest name that
    // passes.
    for (const std::string& name : std::vector<std::string>{
             "app.exe", "a b.dll", "$5 price.txt", "$0", "$(x).txt", "{x}", "100%.txt", "a;b&c.txt",
             "COM0", "LPT10", "console", "nul1.txt", ".hidden", "x..y", std::string(255, 'n'),
             "\xC3\xA9t\xC3\xA9.txt"}) {
        EXPECT_EQ(FileNameRefusal(name), "") << name;
    }
}

TEST(FolderNameRefusal, KeepsTheSameLengthAndDefineRules) {
    EXPECT_EQ(FolderNameRefusal(std::string(255, 'f')), "");
    EXPECT_NE(FolderNameRefusal(std::string(256, 'f')).find("256 bytes long"), std::string::npos);
    EXPECT_NE(FolderNameRefusal("a${b}").find("\"${\""), std::string::npos);
    // The length is counted for each part of the path: the message speaks of 300 bytes, not of the
    // 303 that "ok\" would add up to.
    const FolderCheck check = NormalizeDestinationFolder("ok\\" + std::string(300, 'f'));
    EXPECT_EQ(check.folder, "");
    EXPECT_NE(check.refusal.find("300 bytes long"), std::string::npos);
}

// An added file's name is its last name on this system: on POSIX "\" and ":" belong to
// it, and Windows cannot hold them.
TEST(AddedFileRefusal, JudgesTheNameTheFileSystemHas) {
    EXPECT_EQ(AddedFileRefusal("/home/u/dist/app.exe"), "");
    EXPECT_EQ(AddedFileRefusal("dist/readme.txt"), "");
    EXPECT_NE(AddedFileRefusal("/home/u/dist/nul.txt"), "");
    // The separator decides what the last name is. With "/" the name of "/x/a\b" is "a\b"; with
    // "\" the same character divides folders and cannot be part of a name.
    if (kPathSeparator == '/') {
        EXPECT_NE(AddedFileRefusal("/home/u/back\\slash.txt").find("contains \"\\\""),
                  std::string::npos);
        EXPECT_NE(AddedFileRefusal("/home/u/a:b.txt").find("contains \":\""), std::string::npos);
        EXPECT_EQ(NativeFileName("/x/a\\b"), "a\\b");
    } else {
        EXPECT_EQ(AddedFileRefusal("C:\\dist\\app.exe"), "");
        EXPECT_EQ(NativeFileName("C:\\x\\a.txt"), "a.txt");
    }
}

// "$INSTDIR\" in front is the NSIS way to say "below the install folder".
TEST(NormalizeDestinationFolder, TakesInstDirInFrontAsTheInstallFolder) {
    // The prefix counts in any case, but only as a complete first part, so "$INSTDIRx" and
    // "a\$INSTDIR" stay as typed. In NSIS "$$" stands for a literal dollar, which is why
    // "$$INSTDIR\x" is no prefix either.
    const std::pair<std::string, std::string> cases[] = {
        {"$INSTDIR\\x", "x"},
        {"$INSTDIR/x/y\\", "x\\y"},
        {"$instdir\\Docs", "Docs"},
        {"$INSTDIR", ""},
        {"$INSTDIR\\", ""},
        {"$INSTDIRx", "$INSTDIRx"},
        {"$$INSTDIR\\x", "$$INSTDIR\\x"},
        {"a\\$INSTDIR", "a\\$INSTDIR"},
    };
    for (const auto& [typed, folder] : cases) {
        const FolderCheck check = NormalizeDestinationFolder(typed);
        EXPECT_EQ(check.refusal, "") << typed;
        EXPECT_EQ(check.folder, folder) << typed;
    }
    // Taking the prefix off does not exempt the rest: ".." and a drive such as "C:" behind it are
    // still refused.
    EXPECT_NE(NormalizeDestinationFolder("$INSTDIR\\..\\x").refusal, "");
    EXPECT_NE(NormalizeDestinationFolder("$INSTDIR\\C:").refusal, "");
}

} // namespace
} // namespace quarix
