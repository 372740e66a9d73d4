/*
 * Reads a whole INI text once into a list of sections with their entries, and answers lookups from
 * that list. Parsing cuts the text line by line and keeps duplicates and file order; the lookups
 * then settle which duplicate counts. Everything stored is a copy, so the parsed text need not
 * outlive the parsing.
 */
#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/PlatformError.h"

namespace quarix {

namespace {

// Blanks and control characters around names and values do not count, and names
// compare without regard to ASCII letter case.
std::string TrimBlanks(std::string_view t) {
    return std::string(TrimControlsAndBlanks(t));
}

// Cuts the first line off text and returns it without its line end. CR, LF and CR LF each end one
// line: "a\r\nb" returns "a" and leaves "b", with no empty line between.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        size_t skip = end + 1;
        if (text[end] == '\r' && skip < text.size() && text[skip] == '\n') {
            ++skip;
        }
        text.remove_prefix(skip);
    }
    return line;
}

// Only a matching pair goes: a lone quote or "abc' stays as it is.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const std::string& path) {
    try {
        Parse(ReadWholeFile(path));
    } catch (const PlatformError&) {
        // A missing or unreadable file reads as one without sections.
    }
}

IniFile IniFile::FromText(std::string_view text) {
    IniFile file;
    file.Parse(text);
    return file;
}

void IniFile::Parse(std::string_view text) {
    // A UTF-8 byte-order mark would otherwise become part of the first line and hide its '['.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Section* current = nullptr;
    while (!text.empty()) {
        const std::string line = TrimBlanks(NextLine(text));
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // Text after the bracket is ignored, and without a bracket the rest of the line is the
            // name. For "[Main]" close is 5, so 4 characters are taken from position 1.
            const size_t close = line.find(']');
            const std::string name = TrimBlanks(std::string_view(line).substr(
                1, close == std::string::npos ? std::string::npos : close - 1));
            sections_.push_back(Section{name, {}});
            // Adding a section may move the others in memory, so the pointer is taken anew after
            // each push_back.
            current = &sections_.back();
            continue;
        }
        // The first '=' divides the line: "a=b=c" gives key "a" and value "b=c". Lines without
        // one, or before the first section, are dropped.
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos) {
            continue;
        }
        // Blanks are trimmed before the quotes are removed, so blanks inside the quotes survive.
        current->entries.push_back(
            Entry{TrimBlanks(std::string_view(line).substr(0, equals)),
                  Unquote(TrimBlanks(std::string_view(line).substr(equals + 1)))});
    }
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (EqualIgnoringAsciiCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

// A repeated section is listed once, in the spelling of its first appearance.
std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        bool seen = false;
        for (const std::string& name : names) {
            seen = seen || EqualIgnoringAsciiCase(name, section.name);
        }
        if (!seen) {
            names.push_back(section.name);
        }
    }
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section)) {
        for (const Entry& entry : found->entries) {
            keys.push_back(entry.key);
        }
    }
    return keys;
}

// An entry with an empty value returns empty text, not the fallback. A key found only in a later
// section of the same name does give the fallback.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    if (const Section* found = FindSection(section)) {
        for (const Entry& entry : found->entries) {
            if (EqualIgnoringAsciiCase(entry.key, key)) {
                return entry.value;
            }
        }
    }
    return std::string(fallback);
}

} // namespace quarix
