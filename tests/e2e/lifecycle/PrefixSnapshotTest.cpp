// The comparison of two moments of a prefix: a change anywhere is seen, wine's way of
// writing its registry files is not mistaken for one.
#include "tests/e2e/lifecycle/PrefixSnapshot.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a snapshot is taken.
void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The default for `ignored` matches nothing, as places start with "C:/", "HKLM" or "HKCU".
std::vector<std::string> Texts(const PrefixSnapshot& before, const PrefixSnapshot& after,
                               const std::string& ignored = "(nothing)") {
    std::vector<std::string> texts;
    for (const SnapshotChange& change : ChangesBetween(
             before, after, [&](const std::string& where) { return where.starts_with(ignored); })) {
        texts.push_back(change.Text());
    }
    return texts;
}

// Four backslashes here are two in the file and one in the key's name. "Blob" goes on in a second
// line, to test the joining of lines.
constexpr const char* kRegistry = "WINE REGISTRY Version 2\n"
                                  "#arch=win64\n\n"
                                  "[Software\\\\Vendor\\\\App] 1700000000\n"
                                  "#time=1d9aa4b3c2e1f00\n"
                                  "\"Path\"=\"C:\\\\App\"\n"
                                  "\"Blob\"=hex:01,02,\\\n  03,04\n\n"
                                  "[Software\\\\Other] 1700000000\n"
                                  "@=\"default\"\n";

TEST(PrefixSnapshotTest, SeesFilesAndFoldersAddedChangedAndRemoved) {
    TempDir prefix;
    Write(prefix.File("drive_c/kept/a.txt"), "a");
    Write(prefix.File("drive_c/gone/b.txt"), "b");
    const PrefixSnapshot before = TakeSnapshot(prefix.Path());
    // The size goes from 1 to 13 bytes, so the change shows even if both writes get the same time.
    Write(prefix.File("drive_c/kept/a.txt"), "a longer text");
    fs::remove_all(prefix.File("drive_c/gone"));
    Write(prefix.File("drive_c/new/c.txt"), "c");

    // Sorted by path, with a folder before its contents. "kept/" is missing because a folder's
    // entry does not depend on what is in it.
    EXPECT_EQ(
        Texts(before, TakeSnapshot(prefix.Path())),
        (std::vector<std::string>{"removed C:/gone/", "removed C:/gone/b.txt",
                                  "changed C:/kept/a.txt", "added C:/new/", "added C:/new/c.txt"}));
    // The ignored prefix covers the new folder and the file in it; the other changes must stay.
    EXPECT_EQ(Texts(before, TakeSnapshot(prefix.Path()), "C:/new/"),
              (std::vector<std::string>{"removed C:/gone/", "removed C:/gone/b.txt",
                                        "changed C:/kept/a.txt"}));
}

TEST(PrefixSnapshotTest, RegistryValuesByKeyWithWinesBookkeepingLeftOut) {
    TempDir prefix;
    Write(prefix.File("system.reg"), kRegistry);
    const PrefixSnapshot before = TakeSnapshot(prefix.Path());
    ASSERT_TRUE(before.registry.contains("HKLM\\software\\vendor\\app"));
    EXPECT_EQ(before.registry.at("HKLM\\software\\vendor\\app").at("\"blob\""),
              "hex:01,02,  03,04");

    // Wine writes a key without values only while it has no subkeys; new times are noise.
    std::string later = kRegistry;
    // Replaces the first match only, the time in the header of the App key. Neither this nor the
    // "#time" line may show up as a change.
    later.replace(later.find("1700000000"), 10, "1800000000");
    later.replace(later.find("#time=1d9"), 9, "#time=2e0");
    later += "\n[Software\\\\Vendor\\\\App\\\\Sub] 1800000000\n\"New\"=dword:00000001\n";
    later.replace(later.find("\"default\""), 9, "\"changed\"");
    Write(prefix.File("system.reg"), later);
    Write(prefix.File("user.reg"), "[Software\\\\Mine] 1\n\"X\"=\"y\"\n");

    // The parent "vendor" is not reported, since the first snapshot already has it through App,
    // although the file never lists it. "HKCU\software" is new because no user key existed before.
    // The value "New" is covered by its added key.
    EXPECT_EQ(Texts(before, TakeSnapshot(prefix.Path())),
              (std::vector<std::string>{"added HKCU\\software", "added HKCU\\software\\mine",
                                        "changed HKLM\\software\\other -> @",
                                        "added HKLM\\software\\vendor\\app\\sub"}));
}

} // namespace
} // namespace quarix::testing
