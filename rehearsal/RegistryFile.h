#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quarix {

// One value of a wine registry file.
struct RegistryValue {
    enum class Kind { String, ExpandString, Dword, Other };
    Kind kind = Kind::Other;
    std::string text; // String and ExpandString, unescaped
    std::uint32_t dword = 0;
    std::string data; // as the file writes it after "=", continuation lines joined
    std::string name; // as the file writes it; empty for the key's default value
};

// A value's data as a registry file writes it after "=" ("\"text\"", "dword:0000002a").
RegistryValue ParseRegistryData(std::string_view data);

// The keys and values of a registry file of a wine prefix (system.reg holds
// HKEY_LOCAL_MACHINE, user.reg HKEY_CURRENT_USER), read after the wine server has
// written it out. Key and value names are compared without letter case, as Windows does.
class RegistryFile {
public:
    struct Key {
        std::string name;                            // as written, with single backslashes
        std::map<std::string, RegistryValue> values; // lower-case names
    };

    // A missing file reads as an empty registry.
    static RegistryFile Read(const std::string& path);
    // The same from the file's text.
    static RegistryFile Parse(std::string_view text);

    // key: path below the root, with single backslashes ("Software\\Foo").
    bool HasKey(std::string_view key) const;
    // name: the value's name; empty text for the key's default value.
    std::optional<RegistryValue> Value(std::string_view key, std::string_view name) const;

    // Every key, by its lower-case name.
    const std::map<std::string, Key>& Keys() const { return keys_; }

private:
    std::map<std::string, Key> keys_;
};

} // namespace quarix
