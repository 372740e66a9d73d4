#pragma once

// makensis reads a File line's whole source folder, with a stat of every entry, once per
// line, so a script with one File line per file compiles in (files in a folder)² time.
// The build compiles a copy of the saved script in which the File lines of one source
// folder that go to one place become a single wildcard line, with a /x for each entry of
// the folder that is not among them: makensis then reads each folder once, and installs
// exactly the listed files. The saved script, the project, is never changed.
//
// The copy keeps every line at its number: the wildcard command stands on the line of
// the first file it takes in (running on over the next lines of the group with "\" when
// it is long), and the other lines of the group are left empty. So makensis's "on line N"
// names the same line in the copy and in the saved script.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

class FoldedFileLines {
public:
    // Folds the File lines of `lines` (one script line per element). Relative source
    // paths are read from `scriptFolder`, as makensis reads them.
    FoldedFileLines(std::vector<std::string> lines, const std::string& scriptFolder);

    const std::vector<std::string>& Lines() const { return lines_; }
    // How many wildcard lines stand in for File lines; none: the copy is the script.
    size_t FoldedCount() const { return groups_.size(); }

    // The line (from 1) of the file that an error at `errorLine` is about: for a wildcard
    // line, the line of the file whose name the error text quotes, else the line itself.
    size_t LineOfFileIn(size_t errorLine, std::string_view errorText) const;

private:
    struct Member {
        std::string name;
        size_t line; // from 0
    };
    struct Group {
        size_t firstLine; // from 0
        size_t lineCount; // lines the wildcard command takes
        std::vector<Member> members;
    };

    void FoldRun(size_t begin, size_t end, const std::string& scriptFolder);
    void FoldGroup(std::string_view folder, std::vector<Member>& members,
                   const std::string& scriptFolder);
    const Group* GroupAt(size_t line) const;

    std::vector<std::string> lines_;
    std::vector<Group> groups_; // in the order of their first lines
};

} // namespace quarix
