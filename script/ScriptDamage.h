#pragma once

#include "model/ScriptLines.h"
#include "script/Import.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarix {

// The first line of a Quarix script while it is written in place: it stands in for the
// marker line, which is written last, once everything after it is on disk. A file that
// still begins with it was left by a write that did not end.
inline constexpr std::string_view kUnfinishedMarkerLine = ";QUARIX writing...";
static_assert(kUnfinishedMarkerLine.size() == kMarkerLine.size(),
              "the stand-in must cover the marker line exactly");

// Where and how a Quarix script is damaged: cut short, mixed from two texts, or left
// by a write that did not end.
struct ScriptDamage {
    size_t line = 0; // 1-based: the line where the text breaks
    std::string what;
};

// Looks for damage in a script that Quarix wrote (any other script is never damaged:
// it has no known shape). Only what no hand edit makes counts: the text ends before
// its uninstall section is closed, or a line in the blocks of file rows (the File,
// shortcut and removal lines) leaves a quote open or holds the start of another row
// line, as where two texts meet mid-line. Lines that are merely different are hand
// edits, not damage.
std::optional<ScriptDamage> FindScriptDamage(const ScriptLines& lines);

// "<path> is damaged at line N: <what>. ..." for the error a reader gives.
std::string ScriptDamageText(const std::string& path, const ScriptDamage& damage);

} // namespace quarix
