#pragma once

// The parts of FileVersionInfo that each platform's file supplies or shares.

#include "versioninfo/FileVersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quarix {

// Answers the reader's queries on the version block in FileVersionInfo::Buffer: the
// built-in reader on every platform, the system's functions on Windows.
class VersionQuery {
public:
    virtual ~VersionQuery() = default;
    // The start of a binary value at least minimumLength bytes long, or nothing.
    virtual const void* Binary(const std::string& subBlock, std::size_t minimumLength) const = 0;
    // A text value up to its first zero, in the platform's narrow encoding; empty when
    // it is missing.
    virtual std::string Text(const std::string& subBlock) const = 0;
    // The name of the language of a translation entry.
    virtual std::string Language(std::uint32_t translation) const = 0;
};

// Fills the fields from the block in info.Buffer. Without a translation table there is
// no string table to look in, so the texts stay empty.
void ReadVersionValues(FileVersionInfo& info, const VersionQuery& query);

// The same with the built-in reader.
void ReadVersionValuesBuiltIn(FileVersionInfo& info);

// UTF-16LE text up to its first zero, in the single-byte encoding of the platform's own
// version functions: UTF-8 on POSIX systems, the ANSI code page on Windows (where
// VerQueryValueA converts the same way). Each platform's file defines it.
std::string NarrowVersionText(std::span<const unsigned char> utf16);

} // namespace quarix
