#include "script/HandEdits.h"

#include "model/Strings.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "script/ScriptLayout.h"
#include "script/ShownLines.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace quarix {

namespace {

// More differences than this are not aligned line by line (that would cost the script's
// size times their number): they are told by which lines occur, see CountedDifferences.
constexpr size_t kMostAlignedDifferences = 200;
constexpr size_t kShownLines = 3;

// One side of the comparison: the lines with a hash each, so most unequal lines are told
// apart without reading them.
class HashedLines {
public:
    explicit HashedLines(const std::vector<std::string>& lines) : lines_(lines) {
        hashes_.reserve(lines.size());
        for (const std::string& line : lines) {
            hashes_.push_back(std::hash<std::string_view>{}(line));
        }
    }
    size_t Size() const { return lines_.size(); }
    const std::string& operator[](size_t at) const { return lines_[at]; }
    bool Same(size_t at, const HashedLines& other, size_t otherAt) const {
        return hashes_[at] == other.hashes_[otherAt] && lines_[at] == other.lines_[otherAt];
    }

private:
    const std::vector<std::string>& lines_;
    std::vector<size_t> hashes_;
};

// The differences of the script from the written lines: the script's lines that are not
// written (0-based indexes) and, for each written line the script lacks, the index of
// the script line it would stand before.
struct LineDifferences {
    std::vector<size_t> unwritten;
    std::vector<std::pair<size_t, size_t>> missing; // script index, written index

    size_t Count() const { return unwritten.size() + missing.size(); }
};

// The shortest edit between the middle parts [begin, scriptEnd) and [begin, writtenEnd)
// (the common ends are cut off first), by the greedy diagonal search: the work is the
// lines' number times the differences, so it gives up past `most` differences.
std::optional<LineDifferences> AlignedDifferences(const HashedLines& script,
                                                  const HashedLines& written, size_t begin,
                                                  size_t scriptEnd, size_t writtenEnd,
                                                  size_t most) {
    const long n = static_cast<long>(scriptEnd - begin);
    const long m = static_cast<long>(writtenEnd - begin);
    const long max = static_cast<long>(most);
    const long offset = max + 1;
    std::vector<long> furthest(static_cast<size_t>(2 * max + 3), 0);
    std::vector<std::vector<long>> trace;
    const auto at = [&](std::vector<long>& v, long k) -> long& {
        return v[static_cast<size_t>(k + offset)];
    };
    long found = -1;
    for (long d = 0; d <= max && found < 0; ++d) {
        trace.push_back(furthest);
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && at(furthest, k - 1) < at(furthest, k + 1)))
                         ? at(furthest, k + 1)
                         : at(furthest, k - 1) + 1;
            long y = x - k;
            while (x < n && y < m &&
                   script.Same(begin + static_cast<size_t>(x), written,
                               begin + static_cast<size_t>(y))) {
                ++x;
                ++y;
            }
            at(furthest, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return std::nullopt;
    }
    LineDifferences differences;
    long x = n;
    long y = m;
    for (long d = found; d > 0; --d) {
        std::vector<long>& v = trace[static_cast<size_t>(d)];
        const long k = x - y;
        const bool down = k == -d || (k != d && at(v, k - 1) < at(v, k + 1));
        const long previousK = down ? k + 1 : k - 1;
        const long previousX = at(v, previousK);
        const long previousY = previousX - previousK;
        if (down) { // a written line the script lacks
            differences.missing.emplace_back(begin + static_cast<size_t>(previousX),
                                             begin + static_cast<size_t>(previousY));
        } else { // a script line that is not written
            differences.unwritten.push_back(begin + static_cast<size_t>(previousX));
        }
        x = previousX;
        y = previousY;
    }
    std::reverse(differences.unwritten.begin(), differences.unwritten.end());
    std::reverse(differences.missing.begin(), differences.missing.end());
    return differences;
}

// Past the aligned search: the lines of one side that the other side has fewer of,
// counted. Where a missing line stood is not known; it is told at the first difference.
LineDifferences CountedDifferences(const HashedLines& script, const HashedLines& written,
                                   size_t begin, size_t scriptEnd, size_t writtenEnd) {
    std::unordered_map<std::string_view, long> balance;
    balance.reserve(writtenEnd - begin);
    for (size_t i = begin; i < writtenEnd; ++i) {
        ++balance[written[i]];
    }
    LineDifferences differences;
    for (size_t i = begin; i < scriptEnd; ++i) {
        long& left = balance[script[i]];
        if (left > 0) {
            --left;
        } else {
            differences.unwritten.push_back(i);
        }
    }
    const size_t place = differences.unwritten.empty() ? begin : differences.unwritten.front();
    for (size_t i = begin; i < writtenEnd; ++i) {
        long& left = balance[written[i]];
        if (left > 0) {
            --left;
            differences.missing.emplace_back(place, i);
        }
    }
    return differences;
}

LineDifferences Compare(const HashedLines& script, const HashedLines& written, size_t most) {
    size_t begin = 0;
    while (begin < script.Size() && begin < written.Size() && script.Same(begin, written, begin)) {
        ++begin;
    }
    size_t scriptEnd = script.Size();
    size_t writtenEnd = written.Size();
    while (scriptEnd > begin && writtenEnd > begin &&
           script.Same(scriptEnd - 1, written, writtenEnd - 1)) {
        --scriptEnd;
        --writtenEnd;
    }
    if (std::optional<LineDifferences> aligned =
            AlignedDifferences(script, written, begin, scriptEnd, writtenEnd, most)) {
        return std::move(*aligned);
    }
    return CountedDifferences(script, written, begin, scriptEnd, writtenEnd);
}

// The script a layout makes of the project, as its file reads back: one element per line.
std::vector<std::string> WrittenLines(const Project& project, const StartupData& startup,
                                      const ScriptLayout& layout) {
    ScriptLines lines;
    CreateScriptInLayout(project, startup, layout, lines);
    return ScriptLines::SplitIntoElements(lines.ToFileText());
}

HandEdits Summary(const LineDifferences& differences, const HashedLines& script,
                  const HashedLines& written) {
    HandEdits edits;
    edits.unwrittenCount = differences.unwritten.size();
    edits.missingCount = differences.missing.size();
    size_t first = script.Size();
    if (!differences.unwritten.empty()) {
        first = differences.unwritten.front();
    }
    if (!differences.missing.empty()) {
        first = std::min(first, differences.missing.front().first);
    }
    edits.firstLine = first + 1;
    if (!differences.unwritten.empty()) {
        for (size_t i = 0; i < differences.unwritten.size() && i < kShownLines; ++i) {
            edits.firstLines.push_back(script[differences.unwritten[i]]);
        }
    } else {
        for (size_t i = 0; i < differences.missing.size() && i < kShownLines; ++i) {
            edits.firstLines.push_back(written[differences.missing[i].second]);
        }
    }
    return edits;
}

} // namespace

std::optional<HandEdits> FindHandEdits(const ScriptLines& lines, const Project& project,
                                       const StartupData& startup) {
    if (lines.Count() == 0 || !IsCreatedByQuarix(lines)) {
        return std::nullopt;
    }
    const HashedLines script(lines.Elements());
    std::optional<LineDifferences> closest;
    std::vector<std::string> closestWritten;
    for (const ScriptLayout* layout :
         {&TheScriptLayout(), &TheSecondScriptLayout(), &TheFirstScriptLayout()}) {
        std::vector<std::string> writtenLines = WrittenLines(project, startup, *layout);
        const HashedLines written(writtenLines);
        // A later layout needs fewer differences than the closest so far to count.
        const size_t most =
            closest ? std::min(kMostAlignedDifferences, closest->Count()) : kMostAlignedDifferences;
        LineDifferences differences = Compare(script, written, most);
        if (differences.Count() == 0) {
            return std::nullopt;
        }
        if (!closest || differences.Count() < closest->Count()) {
            closest = std::move(differences);
            closestWritten = std::move(writtenLines);
        }
    }
    return Summary(*closest, script, HashedLines(closestWritten));
}

namespace {

std::optional<HandEdits> OpenOwnScript(const ScriptLines& lines, const StartupData& startup,
                                       ForeignReading& reading, Project& project) {
    AnalyzeScript(lines, startup, project, reading);
    std::optional<HandEdits> edits = FindHandEdits(lines, project, startup);
    if (edits) {
        ReadInstallDirLines(lines, project);
    }
    return edits;
}

} // namespace

std::optional<HandEdits> OpenScript(const ScriptLines& lines, const StartupData& startup,
                                    Project& project) {
    ForeignReading reading;
    return OpenOwnScript(lines, startup, reading, project);
}

OpenedScript OpenScriptFile(const ScriptLines& lines, const StartupData& startup,
                            const std::string& scriptFolder, Project& project) {
    ForeignReading reading;
    reading.scriptFolder = scriptFolder;
    if (lines.Count() > 0 && IsCreatedByQuarix(lines)) {
        return {OpenOwnScript(lines, startup, reading, project), std::nullopt};
    }
    AnalyzeScript(lines, startup, project, reading);
    return {std::nullopt, FindDroppedLines(lines, reading, project, startup)};
}

std::string HandEditsText(const std::string& path, const HandEdits& edits) {
    std::string text = path + " was changed outside Quarix: ";
    const std::string from = ", from line " + std::to_string(edits.firstLine) + ": ";
    std::string shown;
    for (const std::string& line : edits.firstLines) {
        shown += (shown.empty() ? "" : ", ") + ShownLine(line);
    }
    const size_t count = edits.unwrittenCount > 0 ? edits.unwrittenCount : edits.missingCount;
    if (count > edits.firstLines.size()) {
        shown += " ...";
    }
    if (edits.unwrittenCount > 0) {
        text += LineCount(edits.unwrittenCount) + " that Quarix does not write" + from + shown;
        if (edits.missingCount > 0) {
            text += "; and " + LineCount(edits.missingCount) + " that Quarix writes " +
                    (edits.missingCount == 1 ? "is" : "are") + " missing";
        }
    } else {
        text += LineCount(edits.missingCount) + " that Quarix writes " +
                (edits.missingCount == 1 ? "is" : "are") + " missing" + from + shown;
    }
    return text;
}

} // namespace quarix
