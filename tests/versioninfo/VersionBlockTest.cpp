/*
 * Checks the version reader against hand-made bytes, whole and broken. Most tests put a block
 * together from nodes, wrap it with PeImageWithResource, read it through
 * FileVersionInfo::FromImage and compare the fields; a few hand bytes straight to the lower-level
 * functions. The broken images are made by patching offsets that follow from the builder's layout,
 * so a change of layout there has to be carried over here.
 */
#include "versioninfo/VersionBlock.h"
#include "versioninfo/FileVersionInfo.h"
#include "versioninfo/LanguageNames.h"

#include "tests/versioninfo/PeImageBuilder.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

using namespace testing;

// Language 0x0409 in the low word and code page 0x04B0 in the high word. The string table's key in
// EnglishStrings names the same pair with the language first, "040904B0", and the two have to
// agree.
constexpr std::uint32_t kEnglishUnicode = 0x04B00409;

// The root node. Its value length is counted in bytes, so an empty record gives 0 and a full one
// 52.
std::string VersionInfo(const std::string& fixedInfo, const std::vector<std::string>& children) {
    return VersionNode("VS_VERSION_INFO", fixedInfo, static_cast<std::uint16_t>(fixedInfo.size()),
                       false, children);
}

std::string EnglishStrings(const std::vector<std::string>& values) {
    return BlockNode("StringFileInfo", {BlockNode("040904B0", values)});
}

// Low byte first and without a terminating zero, unlike TextValue, so a test decides itself where
// the text ends.
std::string Bytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The span looks into the string and keeps no copy, so the string has to outlive it. A temporary
// passed within a single expression lasts long enough.
std::span<const unsigned char> AsBytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(VersionBlockTest, HandMadeImagesOfBothWidthsRead) {
    const std::string block = VersionInfo(FixedInfoRecord(0x00070008, 0x00090000),
                                          {EnglishStrings({TextValue("CompanyName", u"Hand Made")}),
                                           TranslationTable({kEnglishUnicode})});
    // The same block is wrapped both ways: the wide header is 16 bytes longer and its directories
    // start 16 bytes later, yet the result has to be equal.
    for (const bool wide : {false, true}) {
        const FileVersionInfo info = FileVersionInfo::FromImage(PeImageWithResource(block, wide));
        EXPECT_EQ(info.FixedVersionText(), "7.8.9.0");
        EXPECT_EQ(info.CompanyName, "Hand Made");
    }
}

TEST(VersionBlockTest, BlockWithoutFixedInfoRecordGivesZeroVersionButKeepsTheStrings) {
    // The second record is cut to 51 bytes, one short of the full 52, and has to count as missing
    // just like the empty one.
    for (const std::string& fixedInfo :
         {std::string(), FixedInfoRecord(0x00010002, 0).substr(0, 51)}) {
        const std::string block =
            VersionInfo(fixedInfo, {EnglishStrings({TextValue("FileDescription", u"No Fixed")}),
                                    TranslationTable({kEnglishUnicode})});
        const FileVersionInfo info = FileVersionInfo::FromImage(PeImageWithResource(block));
        EXPECT_EQ(info.FixedInfo, nullptr);
        EXPECT_EQ(info.FixedVersionText(), "0.0.0.0");
        EXPECT_EQ(info.FileDescription, "No Fixed");
    }
}

TEST(VersionBlockTest, KeysMatchWithoutRegardToLetterCaseAsOnWindows) {
    // Both block names, the string table's hex digits and the value's key differ in case from the
    // usual spelling. The translation bytes are those of kEnglishUnicode written out.
    const std::string block = VersionInfo(
        FixedInfoRecord(0, 0),
        {BlockNode("STRINGFILEINFO", {BlockNode("040904b0", {TextValue("companyname", u"Lower")})}),
         BlockNode("varfileinfo",
                   {VersionNode("TRANSLATION", std::string("\x09\x04\xB0\x04", 4), 4, false)})});
    const FileVersionInfo info = FileVersionInfo::FromImage(PeImageWithResource(block));
    EXPECT_EQ(info.CompanyName, "Lower");
    EXPECT_TRUE(QueryVersionValue(AsBytes(block), "\\StringFileInfo\\040904B0\\CompanyName"));
    // The beginning of a key is not a match: ignoring case must not loosen the comparison of
    // lengths.
    EXPECT_FALSE(QueryVersionValue(AsBytes(block), "\\StringFileInfo\\040904B0\\Company"));
}

TEST(VersionBlockTest, TextIsReadOnlyUpToTheEndOfItsNode) {
    // No terminating zero, and a length far past the node (counted in bytes, say):
    // the text ends with its node, before the next value's key.
    const std::string unterminated = VersionNode("CompanyName", Bytes(u"Cut"), 200, true);
    const std::string block =
        VersionInfo(FixedInfoRecord(0, 0),
                    {EnglishStrings({unterminated, TextValue("FileDescription", u"Next")}),
                     TranslationTable({kEnglishUnicode})});
    const FileVersionInfo info = FileVersionInfo::FromImage(PeImageWithResource(block));
    EXPECT_EQ(info.CompanyName, "Cut");
    // The false value length must not shift the step to the next node, which goes by the node's
    // own length.
    EXPECT_EQ(info.FileDescription, "Next");
}

TEST(VersionBlockTest, BrokenNodesGiveNothingBelowThem) {
    std::string tooLong = TextValue("CompanyName", u"Too long");
    // Only the low byte of the length changes, from 50 to 240, while the string table around it is
    // 128 bytes long.
    tooLong[0] = static_cast<char>(0xF0); // claims more than its parent holds
    std::string tooShort = TextValue("CompanyName", u"Too short");
    tooShort[0] = 2; // shorter than a node header
    std::string keyWithoutEnd = VersionNode("CompanyName", "", 0, true);
    // The node shrinks from 32 to 28 bytes: the 6 of the header and 22 for the eleven letters of
    // the key.
    keyWithoutEnd.resize(keyWithoutEnd.size() - 4); // cut inside the key's zero and padding
    // The length is set to the new size, so that the unfinished key is the only thing wrong with
    // this node.
    keyWithoutEnd[0] = static_cast<char>(keyWithoutEnd.size());
    for (const std::string& broken : {tooLong, tooShort, keyWithoutEnd}) {
        const std::string block =
            VersionInfo(FixedInfoRecord(0x00010000, 0),
                        {EnglishStrings({broken, TextValue("FileDescription", u"After")}),
                         TranslationTable({kEnglishUnicode})});
        const FileVersionInfo info = FileVersionInfo::FromImage(PeImageWithResource(block));
        EXPECT_EQ(info.CompanyName, "");
        // This value is whole but stands after the broken node, so it is expected to be lost too.
        EXPECT_EQ(info.FileDescription, "");
        EXPECT_EQ(info.FixedVersionText(), "1.0.0.0"); // the root itself is whole
    }
}

TEST(VersionBlockTest, BrokenImagesGiveTheEmptyResult) {
    const std::string block =
        VersionInfo(FixedInfoRecord(0x00010000, 0), {TranslationTable({kEnglishUnicode})});
    const std::string good = PeImageWithResource(block);
    // The unpatched image has to read first; otherwise the cases below could pass for a reason
    // other than their patch.
    ASSERT_EQ(FileVersionInfo::FromImage(good).FixedVersionText(), "1.0.0.0");

    // Replaces as many bytes as it is given, so the image keeps its size and each patch changes
    // one field alone.
    auto patched = [&](std::size_t at, std::string_view bytes) {
        std::string image = good;
        image.replace(at, bytes.size(), bytes);
        return image;
    };
    // Offsets are those of the 32-bit image: the optional header starts at 0x40 + 24 = 0x58, the
    // section header 0xE0 after it, the resource tree at 0x200 and the block at 0x258. Lowering
    // the directory count to 2 leaves out index 2, the resources. The strings are given explicit
    // lengths because many hold zero bytes, which would end them early.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not a version resource", PeImageWithResource(block, false, 6)},
        {"PE header past the end", patched(0x3C, std::string("\xFF\xFF\x00\x00", 4))},
        {"unknown optional header", patched(0x58, std::string("\x07\x01", 2))},
        {"no resource directory", patched(0x40 + 24 + 92, std::string("\x02\x00\x00\x00", 4))},
        {"section data past the end",
         patched(0x40 + 24 + 0xE0 + 20, std::string("\x00\x10\x00\x00", 4))},
        {"resource data larger than its section",
         patched(0x200 + 0x4C, std::string("\x00\x10\x00\x00", 4))},
        {"resource data outside every section",
         patched(0x200 + 0x48, std::string("\x00\x00\x01\x00", 4))},
        {"directory entry count past the section",
         patched(0x200 + 0x0E, std::string("\xFF\xFF", 2))},
        {"directory offset past the section",
         patched(0x200 + 0x14, std::string("\x00\xF0\x00\x80", 4))},
        {"version block longer than the resource", patched(0x258, std::string("\xFF\x7F", 2))},
    };
    for (const auto& [what, image] : cases) {
        SCOPED_TRACE(what);
        const FileVersionInfo info = FileVersionInfo::FromImage(image);
        EXPECT_EQ(info.FixedInfo, nullptr);
        EXPECT_EQ(info.FixedVersionText(), "0.0.0.0");
    }
}

TEST(VersionBlockTest, Utf16BecomesUtf8) {
    // U+1F600 takes two units that join into four bytes of UTF-8. A half without its partner
    // becomes U+FFFD, the bytes EF BF BD, and the letter after it is kept.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"plain", "plain"},
        {u"M\u00FCller", "M\xC3\xBCller"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},                           // a surrogate pair
        {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"}, // a lone half
        {std::u16string(u"stop") + char16_t(0) + u"here", "stop"},
    };
    for (const auto& [text, utf8] : cases) {
        const std::string bytes = Bytes(text);
        EXPECT_EQ(Utf16ToUtf8(AsBytes(bytes)), utf8);
    }
    EXPECT_EQ(Utf16ToUtf8(AsBytes(std::string("A\0B", 3))), "A"); // odd byte left over
}

TEST(VersionBlockTest, LanguageNamesAsWindowsGivesThem) {
    EXPECT_EQ(LanguageNameOf(0x0409), "English (United States)");
    EXPECT_EQ(LanguageNameOf(0x0407), "German (Germany)");
    EXPECT_EQ(LanguageNameOf(0x0809), "English (United Kingdom)");
    EXPECT_EQ(LanguageNameOf(0x0000), "Language Neutral");
    // An identifier far from the named languages is expected to give the same text as zero, not an
    // empty name.
    EXPECT_EQ(LanguageNameOf(0x7FFF), "Language Neutral");
}

} // namespace
} // namespace quarix
