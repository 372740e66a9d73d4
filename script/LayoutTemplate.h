#pragma once

#include "script/ScriptValues.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The parts of one file row (or one added setup row) that the pieces of the blocks name.
enum class RowPart : unsigned char {
    Path,         // a file row's path
    FileName,     // its file-name part, "$" doubled
    Folder,       // a destination folder, "$" doubled
    FolderPrefix, // the row's folder and a "\\", "$" doubled; empty for $INSTDIR
    Link,         // its Start-menu link, quoted
    Entry,        // one quoted path the uninstaller deletes
    Define,       // an added setup row's define
    Value,        // its value
    Language,     // one of the installer's languages, as its NSIS file names it
    LanguageId,   // the same in capitals: the NSIS constant is ${LANG_<LanguageId>}
    TextName,     // the name of a text of the installer's own (LanguageTexts.h)
    Text,         // that text in the language
    Count
};

// The lines the rows make, each at the place of its block line.
enum class Block : unsigned char {
    None,
    FileLines,          // the output paths and File lines
    ShortcutLines,      // the output paths and shortcut lines of the rows
    FileRemovalLines,   // the Delete lines of the files
    LinkRemovalLines,   // the Delete lines of their links
    FolderRemovalLines, // the RMDir lines of the destination folders
    ExtraDefines,       // the defines of the rows fields.ini adds
    AddedFolderLines,   // the record of the folders added whole
    LanguageLines,      // the installer's languages, the default first
    LanguageTexts,      // the installer's own texts in each of them
};

// The text of each run value and row part for one expansion. The texts are views: what
// they show must outlive the expansion.
class SlotValues {
public:
    explicit SlotValues(const ScriptValues& run);
    std::string_view Run(size_t index) const { return run_[index]; }
    std::string_view& operator[](RowPart part) { return parts_[static_cast<size_t>(part)]; }
    std::string_view operator[](RowPart part) const { return parts_[static_cast<size_t>(part)]; }

private:
    std::vector<std::string_view> run_;
    std::array<std::string_view, static_cast<size_t>(RowPart::Count)> parts_{};
};

// A test of a run value: set (not empty), or equal to a text; either may be negated.
struct TemplateCondition {
    size_t value = 0; // ScriptValues index
    bool negated = false;
    bool comparesText = false;
    std::string_view text;

    bool Holds(const SlotValues& values) const;
};

// One element of a template: fixed text with slots between, or a line that is wholly the
// place of a block; written only where all its conditions hold.
struct TemplateElement {
    enum class PieceKind : unsigned char { Text, RunValue, RowPart };
    struct Piece {
        PieceKind kind = PieceKind::Text;
        std::string_view text; // fixed text
        size_t index = 0;      // the run value or the row part
    };
    std::vector<Piece> pieces;
    bool endsInLineBreak = false; // the element ends in "\r\n"
    Block block = Block::None;
    std::vector<TemplateCondition> conditions;

    bool IsBlock() const { return block != Block::None; }
    bool IsWritten(const SlotValues& values) const;
};

// Reads a template: one element per line of text.
// - "<Name>" is a value of the run (ScriptValues: a known row's define such as
//   <APPLICATION_NAME>, or a worked-out value such as <NumericVersion>) or a row part
//   (<Path>, <FileName>...).
// - A line that ends in the four characters \r\n stands for an element ending in CR LF.
// - A line that is only a block name (<FileLines>, <RemovalLines>...) marks a block.
// - A line that begins with "<?Name>" is written only when that value is not empty,
//   "<?Name=text>" only when it is exactly the text; "<!Name>" and "<!Name=text>" the
//   opposite. A line that is nothing but such a test opens a block of lines that hold
//   only under it, up to a line "<end>"; blocks nest.
// The pieces point into `text`, which must outlive them. An unknown name, an <end>
// without its test or a test without its <end> is a fault of the program and throws
// std::logic_error.
std::vector<TemplateElement> ParseTemplate(std::string_view text);

// The element's text with the slots filled, appended to `out`.
void AppendExpanded(const TemplateElement& element, const SlotValues& values, std::string& out);
std::string Expand(const TemplateElement& element, const SlotValues& values);

} // namespace quarix
