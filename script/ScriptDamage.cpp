#include "script/ScriptDamage.h"

#include "model/Strings.h"

#include <algorithm>
#include <cctype>

namespace quarix {

namespace {

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The first word of a line and what follows it, trimmed.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view line) {
    line = Strings::TrimView(line);
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) {
        ++end;
    }
    return {line.substr(0, end), Strings::TrimView(line.substr(end))};
}

bool IsSectionEnd(std::string_view line) {
    const auto [word, rest] = FirstWord(line);
    return SameWord(word, "SectionEnd") && (rest.empty() || rest.front() == ';');
}

bool IsUninstallSection(std::string_view line) {
    const auto [word, rest] = FirstWord(line);
    if (!SameWord(word, "Section")) {
        return false;
    }
    std::string_view name = FirstWord(rest).first;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    return SameWord(name, "Uninstall");
}

// True when the line splits into NSIS words: quoted words end at their own quote
// followed by a blank or the line's end ($\" inside is an escaped quote), and a double
// quote never stands inside an unquoted word. Where two texts meet within a line
// (`  Delete "$INSTDIR\f0540Delete "$INSTDIR\f05409.dat"`) the quotes no longer pair.
bool HasWellFormedWords(std::string_view line) {
    size_t at = 0;
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        const char first = line[at];
        if (first == ';' || first == '#') {
            return true; // a comment to the line's end
        }
        if (first == '"' || first == '\'' || first == '`') {
            size_t close = at + 1;
            while (close < line.size() && line[close] != first) {
                const bool escaped = line[close] == '$' && close + 2 < line.size() &&
                                     line[close + 1] == '\\' && line[close + 2] == first;
                close += escaped ? 3 : 1;
            }
            if (close >= line.size()) {
                return false; // no closing quote
            }
            at = close + 1;
            if (at < line.size() && !IsBlank(line[at])) {
                return false; // text glued to the closing quote
            }
            continue;
        }
        while (at < line.size() && !IsBlank(line[at])) {
            if (line[at] == '"') {
                return false;
            }
            ++at;
        }
    }
    return true;
}

// The blocks of file rows, told by the lines that open and close them.
enum class Block { None, Files, Shortcuts, Removals };

Block BlockOpenedBy(std::string_view trimmed) {
    if (trimmed == ";Files") {
        return Block::Files;
    }
    if (trimmed.starts_with("!insertmacro MUI_STARTMENU_WRITE_BEGIN")) {
        return Block::Shortcuts;
    }
    if (trimmed.starts_with("!insertmacro MUI_STARTMENU_GETFOLDER")) {
        return Block::Removals;
    }
    return Block::None;
}

bool ClosesBlock(Block block, std::string_view trimmed) {
    if (IsSectionEnd(trimmed)) {
        return true;
    }
    switch (block) {
    case Block::Files:
        return trimmed == ";Create uninstaller" || FirstWord(trimmed).first == "WriteUninstaller";
    case Block::Shortcuts:
        return trimmed.starts_with("!insertmacro MUI_STARTMENU_WRITE_END");
    case Block::Removals:
        return trimmed.empty();
    case Block::None:
        break;
    }
    return false;
}

std::string Quoted(std::string_view line) {
    constexpr size_t kShown = 120;
    std::string shown(Strings::TrimView(line).substr(0, kShown));
    return "\"" + shown + (Strings::TrimView(line).size() > kShown ? "...\"" : "\"");
}

} // namespace

std::optional<ScriptDamage> FindScriptDamage(const ScriptLines& lines) {
    const std::vector<std::string>& all = lines.Elements();
    if (all.empty()) {
        return std::nullopt;
    }
    if (all.front() == kUnfinishedMarkerLine) {
        return ScriptDamage{1, "a write of it did not end"};
    }
    if (all.front() != kMarkerLine) {
        return std::nullopt;
    }
    Block block = Block::None;
    bool inUninstallSection = false;
    bool uninstallSectionClosed = false;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string_view trimmed = Strings::TrimView(all[i]);
        if (block != Block::None && ClosesBlock(block, trimmed)) {
            block = Block::None;
        }
        if (block != Block::None && !HasWellFormedWords(all[i])) {
            return ScriptDamage{i + 1, Quoted(all[i]) +
                                           " is not a line Quarix writes among the file "
                                           "rows (the text of two writes is mixed)"};
        }
        if (block == Block::None) {
            block = BlockOpenedBy(trimmed);
        }
        if (IsUninstallSection(trimmed)) {
            inUninstallSection = true;
        } else if (inUninstallSection && IsSectionEnd(trimmed)) {
            inUninstallSection = false;
            uninstallSectionClosed = true;
        }
    }
    if (!uninstallSectionClosed) {
        return ScriptDamage{all.size(),
                            "the text ends there, before the end of its uninstall section "
                            "(the file is cut short)"};
    }
    return std::nullopt;
}

std::string ScriptDamageText(const std::string& path, const ScriptDamage& damage) {
    return path + " is damaged at line " + std::to_string(damage.line) + ": " + damage.what +
           ". It is not read, so that nothing writes it back; restore it from a copy";
}

} // namespace quarix
