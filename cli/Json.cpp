#include "cli/Json.h"

#include "platform/LocalText.h"

#include "model/Utf8Text.h"

#include <array>

namespace quarix::cli {

namespace {

// "\\u" and four hex digits.
void WriteEscaped(std::ostream& out, unsigned code) {
    constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out << "\\u" << kHex[(code >> 12) & 0xFu] << kHex[(code >> 8) & 0xFu]
        << kHex[(code >> 4) & 0xFu] << kHex[code & 0xFu];
}

// A byte that is not UTF-8 goes out as the lone low surrogate U+DC80 to U+DCFF of its
// value, as Python's "surrogateescape" reads such bytes: no text character has that
// code, so the byte stays distinguishable, and os.fsencode() gives it back.
constexpr unsigned kEscapedByteBase = 0xDC00;

} // namespace

void WriteJsonString(std::ostream& out, std::string_view local) {
    const std::string utf8 = Utf8FromLocal(local);
    const std::string_view bytes = utf8;
    out << '"';
    size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            switch (byte) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    WriteEscaped(out, byte);
                } else {
                    out << static_cast<char>(byte);
                }
            }
            ++at;
            continue;
        }
        const size_t length = DecodeUtf8(bytes.substr(at)).length;
        if (length == 0) {
            WriteEscaped(out, kEscapedByteBase + byte);
            ++at;
        } else {
            out << bytes.substr(at, length);
            at += length;
        }
    }
    out << '"';
}

} // namespace quarix::cli
