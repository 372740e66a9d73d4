#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quarix::testing {

// One value of a wine registry file.
struct RegistryValue {
    enum class Kind { String, ExpandString, Dword, Other };
    Kind kind = Kind::Other;
    std::string text; // String and ExpandString, unescaped
    std::uint32_t dword = 0;
};

// The keys and values of a registry file of a wine prefix (system.reg holds
// HKEY_LOCAL_MACHINE, user.reg HKEY_CURRENT_USER), read after the wine server has
// written it out. Key and value names are compared without letter case, as Windows does.
class RegistryFile {
public:
    // A missing file reads as an empty registry.
    static RegistryFile Read(const std::string& path);

    // key: path below the root, with single backslashes ("Software\\Foo").
    bool HasKey(std::string_view key) const;
    // name: the value's name; empty text for the key's default value.
    std::optional<RegistryValue> Value(std::string_view key, std::string_view name) const;

private:
    std::map<std::string, std::map<std::string, RegistryValue>> keys_; // lower-case names
};

} // namespace quarix::testing
