#include "script/LicenseText.h"

#include "model/Utf8Text.h"

#include <cstddef>
#include <cstdint>

namespace quarix {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Whole code units, every surrogate in a pair. makensis also refuses a text whose first
// unit is U+0000 (a NUL later on is taken as the end of the text).
bool IsDecodableUtf16(std::string_view units, bool bigEndian) {
    if (units.size() % 2 != 0) {
        return false;
    }
    const auto unitAt = [&](size_t at) {
        const auto first = static_cast<unsigned char>(units[at]);
        const auto second = static_cast<unsigned char>(units[at + 1]);
        return static_cast<std::uint16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    for (size_t at = 0; at < units.size(); at += 2) {
        const std::uint16_t unit = unitAt(at);
        if (at == 0 && unit == 0) {
            return false;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false; // a low surrogate with no high one before it
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            at += 2;
            if (at >= units.size() || unitAt(at) < 0xDC00 || unitAt(at) > 0xDFFF) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

LicenseText JudgeLicenseText(std::string_view bytes, bool ansiFallback) {
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        const std::string_view units = bytes.substr(kUtf16LittleMark.size());
        if (!IsDecodableUtf16(units, bytes.starts_with(kUtf16BigMark))) {
            return LicenseText::Undecodable;
        }
        return units.empty() ? LicenseText::Empty : LicenseText::Readable;
    }
    const bool marked = bytes.starts_with(kUtf8Mark);
    const std::string_view text = marked ? bytes.substr(kUtf8Mark.size()) : bytes;
    if (text.empty()) {
        return LicenseText::Empty;
    }
    // A marked file is UTF-8 whatever the system; an unmarked one that is not UTF-8 is
    // read in the ANSI code page where there is one.
    if (IsValidUtf8(text) || (!marked && ansiFallback)) {
        return LicenseText::Readable;
    }
    return LicenseText::Undecodable;
}

} // namespace quarix
