#include "cli/Json.h"

#include "platform/LocalText.h"

#include <array>

namespace quarix::cli {

namespace {

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
size_t Utf8SequenceLength(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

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
        const size_t length = Utf8SequenceLength(bytes.substr(at));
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
