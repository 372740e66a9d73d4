// Snapshots of a made-up wine prefix: what changed between two, the registry files as
// wine writes them.
#include "rehearsal/Snapshot.h"
#include "rehearsal/RegistryFile.h"
#include "rehearsal/SnapshotDifference.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall] 1700000000
#time=1da1234

[System\\CurrentControlSet\\Control\\Session Manager\\Environment] 1700000000
"Path"=str(2):"C:\\windows\\system32;C:\\windows"
"Blob"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\
  17,18,19
@="default text"
"Count"=dword:0000002a
)";

std::string Describe(const SnapshotDifference& difference) {
    std::string text;
    for (const FileChange& change : difference.files) {
        text += std::string(ChangeKindName(change.kind)) + " " + change.path + "\n";
    }
    for (const RegistryChange& change : difference.registry) {
        text += std::string(ChangeKindName(change.kind)) + " " + change.key +
                (change.isKey ? "" : " : " + change.value) + "\n";
    }
    return text;
}

class FakePrefix : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(prefix_.File("drive_c/Program Files"));
        fs::create_directories(prefix_.File("drive_c/users/me/Temp"));
        Put("drive_c/windows/system.ini", "[boot]\r\n");
        Put("system.reg", kSystemReg);
        Put("user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Wine] 1\n");
    }
    std::string Path() const { return prefix_.Path(); }
    // Writes a file of the prefix, making its folders.
    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(prefix_.File(name)).parent_path());
        prefix_.Write(name, bytes);
    }
    TempDir prefix_;
};

TEST(RegistryFileTest, ReadsValuesAsWineWritesThem) {
    const RegistryFile registry = RegistryFile::Parse(kSystemReg);
    const char* key = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
    ASSERT_TRUE(registry.HasKey(key));
    const std::optional<RegistryValue> path = registry.Value(key, "PATH"); // any letter case
    ASSERT_TRUE(path);
    EXPECT_EQ(path->kind, RegistryValue::Kind::ExpandString);
    EXPECT_EQ(path->text, "C:\\windows\\system32;C:\\windows");
    EXPECT_EQ(path->name, "Path");
    EXPECT_EQ(registry.Value(key, "")->text, "default text");
    EXPECT_EQ(registry.Value(key, "Count")->dword, 42u);
    // A value continued on the next line is one value; the line after is no value of its own.
    EXPECT_EQ(registry.Value(key, "Blob")->data,
              "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19");
    EXPECT_EQ(registry.Keys()
                  .at("system\\currentcontrolset\\control\\session manager\\environment")
                  .values.size(),
              4u);
}

TEST_F(FakePrefix, AStepsChangesAreTheDifferenceOfItsSnapshots) {
    const Snapshot before = TakeSnapshot(Path());
    // An installer's work: a folder and a file added, a file changed, one removed, a key
    // with its parent added, a value changed; and scratch files in the temporary folder.
    Put("drive_c/Program Files/App/app.exe", "MZ program");
    Put("drive_c/windows/system.ini", "[boot]\r\nshell=app\r\n");
    Put("drive_c/users/me/Temp/nsis123.tmp", "scratch");
    std::string reg = kSystemReg;
    reg.replace(reg.find("\"Count\"=dword:0000002a"), 22, "\"Count\"=dword:0000002b");
    reg += "\n[Software\\\\Maker\\\\App] 1700000001\n\"\"=\"C:\\\\Program Files\\\\App\"\n";
    Put("system.reg", reg);
    const Snapshot after = TakeSnapshot(Path(), &before);

    const SnapshotDifference difference = CompareSnapshots(before, after);
    EXPECT_EQ(Describe(difference), "added C:\\Program Files\\App\n"
                                    "added C:\\Program Files\\App\\app.exe\n"
                                    "changed C:\\windows\\system.ini\n"
                                    "changed HKLM\\System\\CurrentControlSet\\Control\\Session "
                                    "Manager\\Environment : Count\n"
                                    "added HKLM\\Software\\Maker\n"
                                    "added HKLM\\Software\\Maker\\App\n"
                                    "added HKLM\\Software\\Maker\\App : \n");
    EXPECT_EQ(difference.files[1].sizeAfter, 10u);
    EXPECT_EQ(difference.files[2].sizeBefore, 8u);

    // What wine changes by itself is left out once measured.
    WineNoise noise;
    noise.Add(CompareSnapshots(before, after));
    EXPECT_TRUE(CompareSnapshots(before, after, noise).Empty());
}

TEST_F(FakePrefix, AFileWrittenAgainWithTheSameBytesIsUnchangedOnceHashed) {
    const Snapshot first = TakeSnapshot(Path());
    Put("drive_c/Program Files/settings.ini", "[a]\r\n");
    const Snapshot second = TakeSnapshot(Path(), &first); // the new file is hashed
    fs::last_write_time(prefix_.File("drive_c/Program Files/settings.ini"),
                        fs::file_time_type::clock::now() + std::chrono::hours(1));
    const Snapshot touched = TakeSnapshot(Path(), &second);
    EXPECT_TRUE(CompareSnapshots(second, touched).Empty())
        << Describe(CompareSnapshots(second, touched));
    // The same size, other bytes: changed, though a hash is all that tells it.
    Put("drive_c/Program Files/settings.ini", "[b]\r\n");
    const Snapshot edited = TakeSnapshot(Path(), &touched);
    EXPECT_EQ(Describe(CompareSnapshots(touched, edited)),
              "changed C:\\Program Files\\settings.ini\n");
}

TEST_F(FakePrefix, RemovalsAreSeenAndWinesWayOfWritingKeysIsNoChange) {
    Put("drive_c/Program Files/Old/readme.txt", "old");
    Put("user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Wine] 1\n\n"
                    "[Software\\\\Maker] 1\n#time=1d9aa4b3c2e1f00\n");
    const Snapshot before = TakeSnapshot(Path());
    fs::remove_all(prefix_.File("drive_c/Program Files/Old"));
    // A key without values is written only while it has no subkeys: when its first subkey
    // comes, its own line goes. New times on the key lines are wine's bookkeeping.
    Put("user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Wine] 2\n\n"
                    "[Software\\\\Maker\\\\App] 2\n#time=2e0aa4b3c2e1f00\n\"Mode\"=\"1\"\n");
    EXPECT_EQ(Describe(CompareSnapshots(before, TakeSnapshot(Path(), &before))),
              "removed C:\\Program Files\\Old\n"
              "removed C:\\Program Files\\Old\\readme.txt\n"
              "added HKCU\\Software\\Maker\\App\n"
              "added HKCU\\Software\\Maker\\App : Mode\n");
}

} // namespace
} // namespace quarix::testing
