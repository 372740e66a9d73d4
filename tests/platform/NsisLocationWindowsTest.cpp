// The NSIS folder from the registry. The test writes HKLM\Software\NSIS itself (the
// test prefix is its own machine) and removes it again.
#include "platform/NsisLocation.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace quarix {
namespace {

// HKLM\Software\NSIS in one registry view, removed when the object goes.
class NsisKey {
public:
    explicit NsisKey(REGSAM view) : view_(view) { Remove(); }
    ~NsisKey() { Remove(); }
    NsisKey(const NsisKey&) = delete;
    NsisKey& operator=(const NsisKey&) = delete;

    void SetDefault(DWORD type, const void* data, DWORD size) const {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\NSIS", 0, nullptr, 0,
                                    KEY_WRITE | view_, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegSetValueExA(key, nullptr, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    void SetText(const std::string& text) const {
        SetDefault(REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }

private:
    void Remove() const { ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "Software\\NSIS", view_, 0); }
    REGSAM view_;
};

TEST(FindNsisDirOnWindows, ReadsTheDefaultValueThroughThe32BitView) {
    const NsisKey view32(KEY_WOW64_32KEY);
    const NsisKey view64(KEY_WOW64_64KEY);
    view32.SetText("C:\\Program Files (x86)\\NSIS");
    view64.SetText("C:\\wrong view");
    EXPECT_EQ(FindNsisDir(), "C:\\Program Files (x86)\\NSIS");
}

TEST(FindNsisDirOnWindows, MissingKeyEmptyValueAndOtherTypesGiveNothing) {
    const NsisKey view32(KEY_WOW64_32KEY);
    const NsisKey view64(KEY_WOW64_64KEY);
    view64.SetText("C:\\wrong view");
    EXPECT_EQ(FindNsisDir(), "") << "no key in the 32-bit view";

    view32.SetText("");
    EXPECT_EQ(FindNsisDir(), "") << "an empty value";

    const DWORD number = 42;
    view32.SetDefault(REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(FindNsisDir(), "") << "a value that is not text";

    // Stored without its closing zero, as some installers write it.
    const std::string bare = "C:\\NSIS";
    view32.SetDefault(REG_SZ, bare.data(), static_cast<DWORD>(bare.size()));
    EXPECT_EQ(FindNsisDir(), bare);
}

} // namespace
} // namespace quarix
