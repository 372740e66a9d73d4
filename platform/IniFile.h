#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// A read-only profile (INI) file with the Windows conventions: section and key names
// compared without letter case, sections and keys listed in file order, the first
// matching section and key give the value, blanks around names and values removed,
// one pair of enclosing quotes removed from a value. A missing file reads as one
// without sections. Backslashes are plain characters.
class IniFile {
public:
    explicit IniFile(const std::string& path);

    // Parses text directly (used by tests and fuzzing).
    static IniFile FromText(std::string_view text);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

private:
    IniFile() = default;
    void Parse(std::string_view text);

    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
};

} // namespace quarix
