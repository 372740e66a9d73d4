#pragma once

#include <string>
#include <string_view>

// Parts of a path by the Windows rules, where "\" and ":" separate; "/" separates
// too, so that POSIX paths split the same way.
namespace quarix {

bool IsPathDelimiter(char c);

// The part after the last delimiter: the whole path when it has none, empty when
// the path ends in one.
std::string_view FileNamePart(std::string_view path);

// From the last "." of the file-name part through the end, the "." included; empty
// when the file-name part has no ".".
std::string_view ExtensionPart(std::string_view path);

// Everything before the last delimiter; the final "\" or "/" is dropped unless it
// follows a colon or another separator, or begins the path (a root keeps its separator).
std::string DirectoryPart(std::string_view path);

// The path relative to `folder` where it lies below it ("conf\\custom.nsh" for
// "C:\\app\\conf\\custom.nsh" in "C:\\app"), else the path as given. Names compare byte
// for byte; a folder given with a final separator is the same folder.
std::string PathBelowFolder(std::string_view path, std::string_view folder);

} // namespace quarix
