/*
 * Reads a registry file in wine's text form into a map of keys, each holding a map of values. Read
 * goes line by line and remembers the current key, Unescape takes out key and value names, and
 * ParseData turns the rest of a line into a typed value. Names are lowered both when stored and
 * when looked up, so lookups ignore letter case.
 */
#include "tests/e2e/RegistryFile.h"

#include "tests/support/TempDir.h"

#include <cctype>
#include <sstream>

namespace quarix::testing {

namespace {

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 127 can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Reads a text that wine escapes with backslashes, starting after its opening quote
// (or at the key name after "["), up to the closing `end` character. Moves `pos` past it.
std::string Unescape(std::string_view line, size_t& pos, char end) {
    std::string result;
    while (pos < line.size() && line[pos] != end) {
        char c = line[pos++];
        // A backslash that ends the line has nothing to escape and is kept as a plain character.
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
    // This step is taken even when no closing character was found, so pos can end one past the
    // line's size. Callers must check it before indexing, as Read does.
    ++pos; // the closing character
    return result;
}

RegistryValue ParseData(std::string_view data) {
    RegistryValue value;
    size_t pos = 0;
    if (data.starts_with("\"")) {
        value.kind = RegistryValue::Kind::String;
        pos = 1;
        value.text = Unescape(data, pos, '"');
    } else if (data.starts_with("str(2):\"")) {
        value.kind = RegistryValue::Kind::ExpandString;
        // Eight is the length of the prefix with its opening quote, so pos stands on the first
        // character of the text.
        pos = 8;
        value.text = Unescape(data, pos, '"');
    } else if (data.starts_with("dword:")) {
        value.kind = RegistryValue::Kind::Dword;
        // The digits are hexadecimal: "dword:00000010" gives 16. stoul throws when no digit
        // follows the prefix.
        value.dword =
            static_cast<std::uint32_t>(std::stoul(std::string(data.substr(6)), nullptr, 16));
    } else {
        // Data of another form is kept raw, and kind stays at its default.
        value.text = std::string(data);
    }
    return value;
}

} // namespace

RegistryFile RegistryFile::Read(const std::string& path) {
    RegistryFile file;
    std::istringstream in(ReadBytes(path));
    std::string line;
    std::map<std::string, RegistryValue>* currentKey = nullptr;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            size_t pos = 1;
            // A key header seen again continues the same entry. The pointer stays valid while more
            // keys are added, since std::map does not move its elements.
            currentKey = &file.keys_[Lower(Unescape(line, pos, ']'))];
        } else if (currentKey != nullptr && (line.starts_with("\"") || line.starts_with("@="))) {
            // For "@=" position 1 is already the equals sign and the name stays empty, so
            // Value(key, "") finds a key's default value. For a quoted name, Unescape moves pos
            // from the first letter to just after the closing quote.
            size_t pos = 1;
            std::string name;
            if (line.starts_with("\"")) {
                name = Unescape(line, pos, '"');
            }
            if (pos >= line.size() || line[pos] != '=') {
                continue;
            }
            (*currentKey)[Lower(name)] = ParseData(std::string_view(line).substr(pos + 1));
        }
    }
    return file;
}

bool RegistryFile::HasKey(std::string_view key) const {
    return keys_.contains(Lower(key));
}

std::optional<RegistryValue> RegistryFile::Value(std::string_view key,
                                                 std::string_view name) const {
    // A missing key and a missing value both give nullopt; HasKey tells them apart.
    const auto found = keys_.find(Lower(key));
    if (found == keys_.end()) {
        return std::nullopt;
    }
    const auto value = found->second.find(Lower(name));
    if (value == found->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

} // namespace quarix::testing
