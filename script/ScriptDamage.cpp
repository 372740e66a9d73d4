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

// True when a double quote is left open at the line's end: $\" inside a string is an
// escaped quote, and a ; or # that starts a word outside a string begins a comment.
bool LeavesQuoteOpen(std::string_view line) {
    bool open = false;
    for (size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        const bool wordStart = at == 0 || IsBlank(line[at - 1]);
        if (!open && wordStart && (c == ';' || c == '#')) {
            break;
        }
        if (open && c == '$' && line.substr(at + 1, 2) == "\\\"") {
            at += 2;
        } else if (c == '"') {
            open = !open;
        }
    }
    return open;
}

// The start of a row line ("File \"", "Delete \"", ...) somewhere after the line's
// first word, not run on from a word (as in "OutFile \""): the text of another line
// continues inside this one.
bool HoldsAnotherRowLine(std::string_view line) {
    static constexpr std::string_view kRowLineStarts[] = {
        "File \"",  "SetOutPath \"",     "Delete \"",
        "RMDir \"", "CreateShortCut \"", "CreateDirectory \"",
    };
    const std::string_view trimmed = Strings::TrimView(line);
    const size_t firstWordEnd = FirstWord(trimmed).first.size();
    for (const std::string_view start : kRowLineStarts) {
        for (size_t at = trimmed.find(start, firstWordEnd); at != std::string_view::npos;
             at = trimmed.find(start, at + 1)) {
            if (!std::isalpha(static_cast<unsigned char>(trimmed[at - 1]))) {
                return true;
            }
        }
    }
    return false;
}

// Where two texts meet within a line (`  Delete "$INSTDIR\f0540Delete
// "$INSTDIR\f05409.dat"`), a second row line starts inside it, or its quotes no longer
// pair. A File line holds its path as it was given, which for an imported foreign
// script may have quotes of its own (`File "/oname=x.ini "a.ini""`), so only the first
// sign counts there; the other lines are made of names Quarix escapes.
bool LooksMixed(std::string_view line) {
    if (HoldsAnotherRowLine(line)) {
        return true;
    }
    return !SameWord(FirstWord(line).first, "File") && LeavesQuoteOpen(line);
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
    // The uninstall section reads its Start-menu folder first: from the registry, or in the
    // first layout through the Modern UI's macro.
    if (trimmed.starts_with("ReadRegStr $STARTMENU_FOLDER ") ||
        trimmed.starts_with("!insertmacro MUI_STARTMENU_GETFOLDER")) {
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
        // The last line broken is where the text was cut, not where two texts meet.
        if (block != Block::None && i + 1 < all.size() && LooksMixed(all[i])) {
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
