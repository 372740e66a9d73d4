#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The one ordered list of script lines through which every script passes on its way
// to or from a file. Elements are single-byte text; an element may itself end in
// "\r\n", which the file shows as a line followed by an empty line.
class ScriptLines {
public:
    void Clear() { elements_.clear(); }
    void Append(std::string element) { elements_.push_back(std::move(element)); }
    void Reserve(size_t count) { elements_.reserve(count); }
    size_t Count() const { return elements_.size(); }

    // Throws ListIndexOutOfBounds for an index outside the list.
    const std::string& At(long long index) const;

    const std::vector<std::string>& Elements() const { return elements_; }

    // Every element followed by CR LF, nothing else.
    std::string ToFileText() const;

    // Writes the file text to path, replacing an existing file only when the whole
    // text has been written. Throws CannotCreateFile; the list is unchanged. Where the
    // file must be written in place, `unfinishedFirstLine` (as long as the first
    // element) stands in for the first element until all the rest is on disk.
    void WriteToFile(const std::string& path, std::string_view unfinishedFirstLine = {}) const;

    // Replaces the list with the lines of the file. Throws CannotOpenFile, and then
    // the list keeps its previous contents. Returns false when a zero byte ended the
    // text before the end of the file, so that the caller can say what was left out.
    bool ReadFromFile(const std::string& path);

    // Splits at CR, LF or CR LF; a zero byte ends the text.
    static std::vector<std::string> SplitIntoElements(std::string_view text);

private:
    std::vector<std::string> elements_;
};

} // namespace quarix
