/*
 * Works out which lines of another maker's script would be lost if the project read from it were
 * written again, and words the result as one sentence. It generates the script for the project and
 * reports a line when the import did not read it and the generated script lacks it, or when the
 * import read it without some part. The reading must therefore come from AnalyzeScript run on
 * these same lines, with the project it filled.
 */
#include "script/ImportDroppedLines.h"

#include "model/Strings.h"
#include "script/Generator.h"
#include "script/ShownLines.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace quarix {

namespace {

constexpr size_t kShownLines = 3;

// Words of lines that only open or close a block.
constexpr std::array<std::string_view, 8> kBlockWords = {
    "Section",  "SectionEnd",  "SectionGroup", "SectionGroupEnd",
    "Function", "FunctionEnd", "PageEx",       "PageExEnd"};

// Compares the whole first word, case-sensitively: `Section "Main"` matches, while `SectionIn 1`
// does not and can be reported.
bool OnlyOpensOrCloses(std::string_view trimmed) {
    const std::string_view word = trimmed.substr(0, trimmed.find_first_of(" \t"));
    return std::find(kBlockWords.begin(), kBlockWords.end(), word) != kBlockWords.end();
}

} // namespace

std::optional<DroppedLines> FindDroppedLines(const ScriptLines& lines,
                                             const ForeignReading& reading, const Project& project,
                                             const StartupData& startup) {
    ScriptLines written;
    CreateScript(project, startup, written);
    // Holds views into the strings of `written`, which must stay alive and unchanged while the set
    // is used.
    std::unordered_set<std::string_view> writtenLines;
    writtenLines.reserve(written.Count());
    for (const std::string& line : written.Elements()) {
        writtenLines.insert(Strings::TrimView(line));
    }
    std::vector<std::string> notKept(lines.Count());
    for (const auto& [index, part] : reading.notKept) {
        if (index < notKept.size()) {
            notKept[index] = part;
        }
    }

    DroppedLines dropped;
    bool inComment = false; // within /* ... */
    for (size_t index = 0; index < lines.Count(); ++index) {
        const std::string_view trimmed = Strings::TrimView(lines.Elements()[index]);
        if (inComment || trimmed.starts_with("/*")) {
            // A comment that closes on its opening line leaves the flag false, so the next line is
            // examined.
            inComment = trimmed.find("*/") == std::string_view::npos;
            continue;
        }
        // A line beyond the end of the flags counts as not read.
        const bool read = index < reading.read.size() && reading.read[index];
        if (trimmed.empty() || trimmed.starts_with(';') || trimmed.starts_with('#') ||
            OnlyOpensOrCloses(trimmed) || (read && notKept[index].empty()) ||
            (!read && writtenLines.contains(trimmed))) {
            continue;
        }
        // Counting goes on after the shown lines are full, so the text can tell how many are left
        // out.
        if (dropped.count++ == 0) {
            dropped.firstLine = index + 1;
        }
        if (dropped.shown.size() < kShownLines) {
            dropped.shown.push_back(ShownLine(trimmed) +
                                    (read ? " (its " + notKept[index] + ")" : std::string()));
        }
    }
    if (dropped.count == 0) {
        return std::nullopt;
    }
    return dropped;
}

std::string DroppedLinesText(const DroppedLines& dropped) {
    std::string text = LineCount(dropped.count) + " that Quarix cannot carry over, from line " +
                       std::to_string(dropped.firstLine) + ": ";
    for (size_t i = 0; i < dropped.shown.size(); ++i) {
        text += (i == 0 ? "" : ", ") + dropped.shown[i];
    }
    // With 5 dropped lines and 3 shown, this adds " and 2 more".
    if (dropped.count > dropped.shown.size()) {
        text += " and " + std::to_string(dropped.count - dropped.shown.size()) + " more";
    }
    return text;
}

} // namespace quarix
