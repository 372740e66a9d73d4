#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarix::testing {

// Hand-made version blocks and executables, for layouts no resource compiler writes.

// A node of a version block. valueLength is written as given, so a test can make it
// disagree with the value.
std::string VersionNode(std::string_view key, std::string_view value, std::uint16_t valueLength,
                        bool isText, const std::vector<std::string>& children = {});
// A string value: the text in UTF-16 with its zero, its length counted in characters.
std::string TextValue(std::string_view key, std::u16string_view text);
// A node holding only children (StringFileInfo, a string table, VarFileInfo).
std::string BlockNode(std::string_view key, const std::vector<std::string>& children);
// A fixed-info record with the given file version words.
std::string FixedInfoRecord(std::uint32_t versionMS, std::uint32_t versionLS);
// "VarFileInfo" with a "Translation" table of the given entries.
std::string TranslationTable(const std::vector<std::uint32_t>& entries);

// A minimal executable (PE32, or PE32+ when wide) whose only section holds a resource
// tree with one resource of the given type, whose data is the given bytes.
std::string PeImageWithResource(std::string_view data, bool wide = false, std::uint32_t type = 16);

} // namespace quarix::testing
