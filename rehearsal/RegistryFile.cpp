/*
 * Turns the text of a wine registry file into maps of keys and values that are looked up by
 * lower-case name. Parse pulls logical lines from NextLine, which joins continued ones, and
 * remembers the last key line, so a value belongs to the key above it. Unescape decodes key names,
 * value names and string data to UTF-8, and ParseRegistryData gives the data after "=" its kind.
 * Lines that fit neither form are skipped, so damaged text yields fewer entries and not an error.
 */
#include "rehearsal/RegistryFile.h"

#include "rehearsal/LowerName.h"

#include "platform/FileIo.h"

#include <cctype>
#include <stdexcept>

namespace quarix {

namespace {

// Picks the UTF-8 length by the size of the code: 0xE9 needs two bytes, 0xC3 0xA9. A lone
// surrogate is not filtered out and takes the three-byte branch.
void AppendUtf8(char32_t code, std::string& text) {
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Wine writes a character beyond ASCII as "\x" and up to four hex digits of its UTF-16
// code unit (all four when a hex digit follows); a pair of them for a surrogate pair.
// Reads the digits after "\x" at `pos`.
char32_t HexCodeUnit(std::string_view line, size_t& pos) {
    char32_t unit = 0;
    for (int digits = 0;
         digits < 4 && pos < line.size() && std::isxdigit(static_cast<unsigned char>(line[pos]));
         ++digits) {
        // The cast to unsigned char matters: the character functions are undefined for negative
        // values, which a plain char can hold.
        const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(line[pos++])));
        unit = unit * 16 + static_cast<char32_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    return unit;
}

// Reads a text that wine escapes with backslashes, starting after its opening quote
// (or at the key name after "["), up to the closing `end` character. Moves `pos` past it.
std::string Unescape(std::string_view line, size_t& pos, char end) {
    std::string result;
    while (pos < line.size() && line[pos] != end) {
        char c = line[pos++];
        if (c == '\\' && pos < line.size() && line[pos] == 'x') {
            ++pos;
            char32_t code = HexCodeUnit(line, pos);
            // A high surrogate joins with the next escape only if that is a low one:
            // "\xd83d\xde00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise `pos` stays
            // put and the second escape is read by itself in the next round.
            if (code >= 0xD800 && code < 0xDC00 && line.substr(pos, 2) == "\\x") {
                size_t next = pos + 2;
                const char32_t low = HexCodeUnit(line, next);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    pos = next;
                }
            }
            AppendUtf8(code, result);
            continue;
        }
        // A backslash that is the very last character has nothing to escape and is kept as it is.
        if (c == '\\' && pos < line.size()) {
            const char escaped = line[pos++];
            switch (escaped) {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case '0':
                c = '\0';
                break;
            default:
                c = escaped;
            }
        }
        result.push_back(c);
    }
    // Without a closing character this leaves `pos` one beyond the end of the line, so callers
    // must check it before they index.
    ++pos; // the closing character
    return result;
}

} // namespace

RegistryValue ParseRegistryData(std::string_view data) {
    RegistryValue value;
    value.data = std::string(data);
    size_t pos = 0;
    if (data.starts_with("\"")) {
        value.kind = RegistryValue::Kind::String;
        pos = 1;
        value.text = Unescape(data, pos, '"');
    } else if (data.starts_with("str(2):\"")) {
        value.kind = RegistryValue::Kind::ExpandString;
        pos = 8;
        value.text = Unescape(data, pos, '"');
    } else if (data.starts_with("dword:")) {
        value.kind = RegistryValue::Kind::Dword;
        // No hex digits, or a number too large for stoul, makes it throw; the value then counts as
        // Other, with only `data` telling what was written. "dword:0000002a" gives 42.
        try {
            value.dword =
                static_cast<std::uint32_t>(std::stoul(std::string(data.substr(6)), nullptr, 16));
        } catch (const std::exception&) {
            value.kind = RegistryValue::Kind::Other;
        }
    } else {
        // Kind stays Other here, and `text` repeats the raw data, hex lists included.
        value.text = std::string(data);
    }
    return value;
}

namespace {

// The next logical line: wine continues long (hex) values with a "\" at the line's end.
bool NextLine(std::string_view text, size_t& pos, std::string& line) {
    if (pos >= text.size()) {
        return false;
    }
    line.clear();
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view piece = text.substr(pos, end - pos);
        // May end up one past the text when the last line has no newline; the test at the top of
        // the function allows for that.
        pos = end + 1;
        if (piece.ends_with('\r')) {
            piece.remove_suffix(1);
        }
        // Only continuation pieces lose their indentation: `"a"=hex:01,\` followed by `  02`
        // becomes `"a"=hex:01,02`.
        if (!line.empty()) {
            while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) {
                piece.remove_prefix(1);
            }
        }
        // Only a value's data continues; a key line or a text never ends in a lone "\".
        const bool continues = piece.ends_with('\\') && !piece.starts_with("[") &&
                               piece.find('=') != std::string_view::npos &&
                               !piece.ends_with("\\\\");
        if (continues || (!line.empty() && piece.ends_with('\\'))) {
            piece.remove_suffix(1);
            line.append(piece);
            continue;
        }
        line.append(piece);
        break;
    }
    return true;
}

} // namespace

RegistryFile RegistryFile::Read(const std::string& path) {
    try {
        return Parse(ReadWholeFile(path));
    } catch (const std::exception&) {
        // An unreadable file gives the same result as an empty one, so callers cannot tell them
        // apart.
        return {};
    }
}

RegistryFile RegistryFile::Parse(std::string_view text) {
    RegistryFile file;
    std::string line;
    size_t at = 0;
    Key* currentKey = nullptr;
    while (NextLine(text, at, line)) {
        if (line.starts_with("[")) {
            size_t pos = 1;
            const std::string name = Unescape(line, pos, ']');
            // The pointer stays valid while further keys are added, because a std::map does not
            // move its elements. A key that appears twice keeps its earlier values and takes the
            // later spelling.
            currentKey = &file.keys_[LowerName(name)];
            currentKey->name = name;
        } else if (currentKey != nullptr && (line.starts_with("\"") || line.starts_with("@="))) {
            // For a quoted name this is the first character after the quote; for "@=" it is
            // already the equals sign, and the name stays empty.
            size_t pos = 1;
            std::string name;
            if (line.starts_with("\"")) {
                name = Unescape(line, pos, '"');
            }
            if (pos >= line.size() || line[pos] != '=') {
                continue;
            }
            RegistryValue value = ParseRegistryData(std::string_view(line).substr(pos + 1));
            value.name = name;
            // When a name is repeated within a key, the last value wins.
            currentKey->values[LowerName(name)] = std::move(value);
        }
    }
    return file;
}

bool RegistryFile::HasKey(std::string_view key) const {
    return keys_.contains(LowerName(key));
}

std::optional<RegistryValue> RegistryFile::Value(std::string_view key,
                                                 std::string_view name) const {
    const auto found = keys_.find(LowerName(key));
    if (found == keys_.end()) {
        return std::nullopt;
    }
    const auto value = found->second.values.find(LowerName(name));
    if (value == found->second.values.end()) {
        return std::nullopt;
    }
    return value->second;
}

} // namespace quarix
