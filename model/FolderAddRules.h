#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarix {

// The first name of the folder (names joined with "\\") that Windows cannot hold: the
// folder up to and including it, and why; nothing when every name is fine (the walked
// folder itself has no name here). Add folder leaves such a folder out, so its files are
// never rows, nor new ones.
std::optional<std::pair<std::string, std::string>> FirstRefusedName(std::string_view folder);

// Tells the files that are never added apart from the rest (the project's own script and
// installer): a name compare, ASCII letters in either case, spares the identity look for
// all but the few files with such a name (as named, or as the file a link leads to is
// named).
class LeftOutFiles {
public:
    explicit LeftOutFiles(const std::vector<std::string>& paths);

    bool Contains(const std::string& path) const;

private:
    const std::vector<std::string>& paths_;
    std::vector<std::pair<std::string, std::string>> names_; // as named, and as real
};

} // namespace quarix
