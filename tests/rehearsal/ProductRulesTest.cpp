// The rules that judge a rehearsal: a product's places, the uninstall command of its
// Add/Remove entry, and the classification of what remains.
#include "rehearsal/ProductPlaces.h"
#include "rehearsal/RemainderClassification.h"
#include "rehearsal/UninstallEntries.h"

#include <gtest/gtest.h>

namespace quarix::testing {
namespace {

// Checks the rules on values built by hand, with no installer run: paths and registry keys go to
// ProductPlaces, command lines to SplitUninstallCommand and InstallFolderOf, and a pair of
// snapshots to ClassifyRemainder. The entry made here feeds the tests of places and commands; each
// call returns a new one, so a test may change its own. File and Folder make the states that fill
// the snapshots of the last test. The tests share no state and can run in any order.
UninstallEntry AppEntry() {
    UninstallEntry entry;
    entry.key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App";
    entry.name = "App 2.0";
    entry.version = "2.0";
    entry.publisher = "Maker";
    entry.uninstallCommand = "\"C:\\Program Files\\Maker\\App\\Uninstall.exe\"";
    return entry;
}

TEST(ProductPlacesTest, OnlyTheProductsPlacesAreItsOwn) {
    const ProductPlaces places("C:\\Program Files\\Maker\\App", {AppEntry()});
    struct Case {
        const char* path;
        bool file;
        bool holds;
    };
    // Several rows differ from a held path only slightly. "App2" begins with the whole text of the
    // install folder and "App Tools" with that of the entry's key, so a plain prefix comparison
    // would wrongly hold both; the match has to end at a backslash or at the end of the path.
    for (const Case& c : std::initializer_list<Case>{
             {"C:\\Program Files\\Maker\\App\\bin\\app.exe", true, true},
             {"c:\\program files\\maker\\app", true, true}, // letter case does not count
             {"C:\\Program Files\\Maker", true, true},      // made to hold the install folder
             {"C:\\Program Files\\Maker\\Other\\x.dll", true, false},
             {"C:\\Program Files\\Maker\\App2\\x.dll", true,
              false}, // a name that only begins alike
             {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\App\\App.lnk", true,
              true},
             {"C:\\users\\me\\Desktop\\App.lnk", true, true},
             {"C:\\users\\me\\Desktop\\notes.txt", true, false},
             {"C:\\users\\me\\Desktop\\folder\\App.lnk", true, false},
             {"C:\\windows\\system32\\app.dll", true, false},
             {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", false, true},
             {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App Tools", false,
              false},
             {"HKCU\\Software\\Maker\\App", false, true},
             {"HKLM\\Software\\WOW6432Node\\App\\Settings", false, true},
             {"HKLM\\Software\\Classes\\.app", false, false},
             {"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", false, false},
         }) {
        // The streamed path names the failing row, and the loop goes on to the rows after it.
        EXPECT_EQ(c.file ? places.HoldsFile(c.path) : places.HoldsRegistryKey(c.path), c.holds)
            << c.path;
    }
}

TEST(ProductPlacesTest, AKeyMadeToHoldTheEntryIsTheProductsOnlyAsAKey) {
    const ProductPlaces places("C:\\Program Files\\Maker\\App", {AppEntry()});
    const char* holder = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    EXPECT_TRUE(places.HoldsAddedKey(holder));
    EXPECT_FALSE(places.HoldsRegistryKey(holder)); // a value written there is not the product's
    EXPECT_TRUE(places.HoldsAddedKey("HKCU\\Software\\Maker\\App"));
    // A sibling entry is not on the way to the product's own key, so making it is not covered.
    EXPECT_FALSE(places.HoldsAddedKey(
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));
    // The hive counts: the entry is in HKLM, so the list of the same name in HKCU holds nothing of
    // this product.
    EXPECT_FALSE(
        places.HoldsAddedKey("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
}

TEST(UninstallEntriesTest, TheUninstallCommandSplitsIntoProgramAndArguments) {
    struct Case {
        const char* command;
        const char* program;
        std::vector<std::string> arguments;
    };
    // An unquoted command may have spaces in its program path. The third row splits after ".exe",
    // giving the argument "/S"; splitting at the first space would give "C:\Program". The last row
    // shows that the extension's letter case does not matter.
    for (const Case& c : std::initializer_list<Case>{
             {"\"C:\\Program Files\\App\\Uninstall.exe\"",
              "C:\\Program Files\\App\\Uninstall.exe",
              {}},
             {"\"C:\\App\\un.exe\" /x \"a b\"", "C:\\App\\un.exe", {"/x", "a b"}},
             {"C:\\Program Files\\App\\Uninstall.exe /S",
              "C:\\Program Files\\App\\Uninstall.exe",
              {"/S"}},
             {"C:\\App\\Uninstall.EXE", "C:\\App\\Uninstall.EXE", {}},
         }) {
        const UninstallCommand split = SplitUninstallCommand(c.command);
        EXPECT_EQ(split.program, c.program) << c.command;
        EXPECT_EQ(split.arguments, c.arguments) << c.command;
    }
    UninstallEntry entry = AppEntry();
    // The entry has no install location yet, so the folder comes from the uninstaller's path: the
    // quotes and "\Uninstall.exe" are dropped.
    EXPECT_EQ(InstallFolderOf(entry), "C:\\Program Files\\Maker\\App");
    // A recorded location wins over the command's folder, and loses its quotes and its trailing
    // backslash.
    entry.installLocation = "\"C:\\Elsewhere\\\"";
    EXPECT_EQ(InstallFolderOf(entry), "C:\\Elsewhere");
}

FileState File(std::uint64_t size) {
    FileState state;
    state.size = size;
    state.hashed = true;
    // The size doubles as the hash, so files of different sizes also differ in content.
    state.hash = size;
    return state;
}

FileState Folder() {
    FileState state;
    state.isFolder = true;
    return state;
}

TEST(RemainderTest, WhatRemainsIsTheUsersKeptOrLeftBehind) {
    Snapshot before;
    before.files["c:\\program files"] = Folder();
    // Starting from a copy puts "c:\program files" in both snapshots, which is why it is missing
    // from the expected items.
    Snapshot now = before;
    for (const auto& [path, state] : std::initializer_list<std::pair<const char*, FileState>>{
             {"c:\\program files\\app", Folder()},
             {"c:\\program files\\app\\notes.txt", File(5)},
             {"c:\\program files\\app\\conf", Folder()},
             {"c:\\program files\\app\\conf\\app.ini", File(7)},
             {"c:\\program files\\app\\plugins", Folder()},
             {"c:\\program files\\app\\plugins\\old.dll", File(9)},
             {"c:\\program files\\app\\orphan.dll", File(3)},
         }) {
        now.files[path] = state;
    }
    // A value with an empty name is the key's default value, listed below as "(default)".
    now.registry["hkcu\\software\\app"] = {{"", {"", "\"x\""}}};
    // Made by the first per-user install to hold the entry, and kept by Windows: no remainder.
    now.registry["hkcu\\software\\microsoft\\windows\\currentversion\\uninstall"] = {};
    const WineNoise noise;
    // The install folder is given in mixed case while the snapshots use lower case; the two must
    // still match.
    RemainderInputs inputs{before, now, noise, "C:\\Program Files\\App", {}, {}, {}, true};
    inputs.userFiles = {"c:\\program files\\app\\notes.txt"};
    inputs.keptFiles = {"c:\\program files\\app\\conf\\app.ini"};
    inputs.olderFiles = {"c:\\program files\\app\\plugins\\old.dll"};

    const Classified classified = ClassifyRemainder(inputs);
    std::string text;
    for (const ClassifiedItem& item : classified.items) {
        text += std::string(RemainderKindName(item.kind)) + " " + ItemKindName(item.item) + " " +
                item.where + "\n";
    }
    // A folder takes its class from what it holds: conf has only a kept file and is kept, plugins
    // has only a left-behind one and is left behind. The app folder holds all three classes, and
    // the user's file decides.
    EXPECT_EQ(text, "user-data folder c:\\program files\\app\n"
                    "kept folder c:\\program files\\app\\conf\n"
                    "kept file c:\\program files\\app\\conf\\app.ini\n"
                    "user-data file c:\\program files\\app\\notes.txt\n"
                    "left-behind file c:\\program files\\app\\orphan.dll\n"
                    "left-behind folder c:\\program files\\app\\plugins\n"
                    "left-behind file c:\\program files\\app\\plugins\\old.dll\n"
                    "left-behind key hkcu\\software\\app\n"
                    "left-behind value hkcu\\software\\app\\(default)\n");
    std::string faults;
    for (const Fault& fault : classified.faults) {
        faults += std::string(FaultKindName(fault.kind)) + " " + fault.where + "\n";
    }
    // Only the five left-behind items become faults. The file listed in olderFiles is left behind
    // like the others, but its fault has a kind of its own.
    EXPECT_EQ(faults, "left-behind c:\\program files\\app\\orphan.dll\n"
                      "left-behind c:\\program files\\app\\plugins\n"
                      "older-version-file-left c:\\program files\\app\\plugins\\old.dll\n"
                      "left-behind hkcu\\software\\app\n"
                      "left-behind hkcu\\software\\app\\(default)\n");

    // Before the uninstall the same is installed, and no fault.
    inputs.afterUninstall = false;
    const Classified installed = ClassifyRemainder(inputs);
    EXPECT_TRUE(installed.faults.empty());
    // Index 4 is orphan.dll in the listing above: left behind after the uninstall, merely
    // installed before it.
    EXPECT_EQ(installed.items[4].kind, RemainderKind::Installed);
}

} // namespace
} // namespace quarix::testing
