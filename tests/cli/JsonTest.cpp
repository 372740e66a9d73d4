#include "cli/Json.h"
#include "platform/LocalText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarix::cli {
namespace {

std::string Json(std::string_view bytes) {
    std::ostringstream out;
    WriteJsonString(out, bytes);
    return out.str();
}

TEST(Json, EscapesWhatJsonRequires) {
    EXPECT_EQ(Json(R"($PROGRAMFILES\${APPLICATION_NAME})"),
              R"("$PROGRAMFILES\\${APPLICATION_NAME}")");
    EXPECT_EQ(Json("say \"hi\"\t\r\n"), R"("say \"hi\"\t\r\n")");
    EXPECT_EQ(Json(std::string_view("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")");
}

TEST(Json, Utf8PassesAndOtherBytesStayDistinguishable) {
    if (!LocalTextIsUtf8()) {
        GTEST_SKIP() << "text is in the ANSI code page here, converted as a whole";
    }
    EXPECT_EQ(Json("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xa6"),
              "\"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xa6\"");
    // A Windows-1252 "ü", a cut sequence, an overlong "/" and a surrogate.
    EXPECT_EQ(Json("Gr\xfc\xc3"), R"("Gr\udcfc\udcc3")");
    EXPECT_EQ(Json("\xc0\xaf"), R"("\udcc0\udcaf")");
    EXPECT_EQ(Json("\xed\xa0\x80"), R"("\udced\udca0\udc80")");
    // A Latin-1 "é" and a UTF-8 "é" are two paths, and JSON keeps them two.
    EXPECT_NE(Json("caf\xe9"), Json("caf\xc3\xa9"));
    EXPECT_NE(Json("caf\xe9"), R"("caf\u00e9")");
}

} // namespace
} // namespace quarix::cli
