#pragma once

#include <string_view>

namespace quarix::cli {

// Shell-style wildcards, byte for byte with letter case counting: "*" matches any run of
// characters, "?" any one, "[abc]", "[a-z]" and "[!abc]" one of a set. A "[" without
// its "]" stands for itself. Paths are plain text here: "*" matches separators too.
bool GlobMatches(std::string_view pattern, std::string_view text);

// What `remove` matches a pattern against: a pattern with a "/" or "\" is matched
// against the whole path, one without against the path's file name.
bool PathMatches(std::string_view pattern, std::string_view path);

} // namespace quarix::cli
