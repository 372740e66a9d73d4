// Values of wine's registry files as the installers wrote them, letters beyond ASCII too.
#include "rehearsal/RegistryFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quarix::testing {
namespace {

TEST(RegistryFileTest, ReadsWinesEscapesBackAsUtf8) {
    // Wine writes "\x" and the UTF-16 code unit, all four digits when a hex digit follows.
    const struct {
        const char* written;
        const char* text;
    } cases[] = {
        {R"(C:\\Programs\\\xdcnicode)", "C:\\Programs\\Ünicode"},
        {R"(\x00efcode)", "ïcode"},
        {R"(\x65e5\x672c)", "日本"},
        {R"(smile \xd83d\xde00.dat)", "smile 😀.dat"},
        {R"(tab\tquote\"end)", "tab\tquote\"end"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.written);
        TempDir folder;
        const std::string path = folder.Write(
            "user.reg", std::string("[Software\\\\Demo] 1\n\"Path\"=\"") + entry.written + "\"\n");
        const std::optional<RegistryValue> value =
            RegistryFile::Read(path).Value("Software\\Demo", "Path");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->text, entry.text);
    }
}

} // namespace
} // namespace quarix::testing
