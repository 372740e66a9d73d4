/*
 * Checks that CR, LF and NUL each become one blank, so CR LF gives two.
 */
#include "model/SingleLineText.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

TEST(SingleLineTextTest, ReplacesCrLfAndNulOnly) {
    // The explicit length 12 keeps the text after the NUL.
    EXPECT_EQ(SingleLineText(std::string("a\rb\nc\r\nd\0e\tf", 12)), "a b c  d e\tf");
    EXPECT_EQ(SingleLineText(""), "");
}

} // namespace
} // namespace quarix
