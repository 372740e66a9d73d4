#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The places in the script text that a run fills: the values of the run, the parts
// of one file row, and the blocks that the file rows and the choices make.
enum class Slot : unsigned char {
    AppName,
    AppVersion,
    AppPublisher,
    AppWebSite,
    LicenseFile,
    InstallPath,
    GraphicsTheme,
    VersionMajor,
    VersionMinor,
    VersionRevision,
    NumericVersion,
    WizardBitmap,
    HeaderBitmap,
    InstallIcon,
    UninstallIcon,
    LicensePrefix,
    Path,                // a file row's path
    FileName,            // its file-name part, "$" doubled
    Folder,              // a destination folder, "$" doubled
    FolderPrefix,        // the row's folder and a "\\", "$" doubled; empty for $INSTDIR
    Link,                // its Start-menu link, quoted
    Entry,               // one quoted path the uninstaller deletes
    FileLines,           // block: the output paths and File lines
    ShortcutLines,       // block: the output paths and shortcut lines of the rows
    RemovalLines,        // block: the Delete lines of the files and links
    FolderRemovalLines,  // block: the RMDir lines of the destination folders
    ParentFolderRemoval, // block: the RMDir line of the publisher's folder, when chosen
    Count
};

inline constexpr size_t kSlotCount = static_cast<size_t>(Slot::Count);

// The text of each slot for one expansion.
class SlotValues {
public:
    std::string_view& operator[](Slot slot) { return values_[static_cast<size_t>(slot)]; }
    std::string_view operator[](Slot slot) const { return values_[static_cast<size_t>(slot)]; }

private:
    std::array<std::string_view, kSlotCount> values_{};
};

// One element of a template: fixed text with slots between, or a line that is
// wholly the place of a block.
struct TemplateElement {
    struct Piece {
        std::string_view text; // fixed text; empty for a slot
        Slot slot = Slot::Count;
        bool IsSlot() const { return slot != Slot::Count; }
    };
    std::vector<Piece> pieces;
    bool endsInLineBreak = false; // the element ends in "\r\n"
    Slot block = Slot::Count;     // one of the block slots for a block line

    bool IsBlock() const { return block != Slot::Count; }
};

// Reads a template: one element per line of text; "<Name>" is a slot; a line that
// ends in the four characters \r\n stands for an element ending in CR LF; a line that
// is only a block slot (<FileLines>, <RemovalLines>...) marks a block. The pieces point into
// `text`, which must outlive them. An unknown slot name is a fault of the program and throws
// std::logic_error.
std::vector<TemplateElement> ParseTemplate(std::string_view text);

// The element's text with the slots filled, appended to `out`.
void AppendExpanded(const TemplateElement& element, const SlotValues& values, std::string& out);
std::string Expand(const TemplateElement& element, const SlotValues& values);

} // namespace quarix
