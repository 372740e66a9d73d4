#include "cli/Json.h"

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

TEST(Json, Utf8PassesAndOtherBytesReadAsLatin1) {
    EXPECT_EQ(Json("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xa6"),
              "\"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xa6\"");
    // A Windows-1252 "ü", a cut sequence, an overlong "/" and a surrogate.
    EXPECT_EQ(Json("Gr\xfc\xc3"), R"("Gr\u00fc\u00c3")");
    EXPECT_EQ(Json("\xc0\xaf"), R"("\u00c0\u00af")");
    EXPECT_EQ(Json("\xed\xa0\x80"), R"("\u00ed\u00a0\u0080")");
}

} // namespace
} // namespace quarix::cli
