#include "script/LayoutTemplate.h"

#include <stdexcept>
#include <utility>

namespace quarix {

namespace {

constexpr std::string_view kLineBreakMark = "\\r\\n";

constexpr std::array<std::pair<std::string_view, Slot>, kSlotCount> kSlotNames{{
    {"AppName", Slot::AppName},
    {"AppVersion", Slot::AppVersion},
    {"AppPublisher", Slot::AppPublisher},
    {"AppWebSite", Slot::AppWebSite},
    {"LicenseFile", Slot::LicenseFile},
    {"InstallPath", Slot::InstallPath},
    {"GraphicsTheme", Slot::GraphicsTheme},
    {"VersionMajor", Slot::VersionMajor},
    {"VersionMinor", Slot::VersionMinor},
    {"VersionRevision", Slot::VersionRevision},
    {"NumericVersion", Slot::NumericVersion},
    {"WizardBitmap", Slot::WizardBitmap},
    {"HeaderBitmap", Slot::HeaderBitmap},
    {"InstallIcon", Slot::InstallIcon},
    {"UninstallIcon", Slot::UninstallIcon},
    {"LicensePrefix", Slot::LicensePrefix},
    {"Path", Slot::Path},
    {"FileName", Slot::FileName},
    {"Folder", Slot::Folder},
    {"FolderPrefix", Slot::FolderPrefix},
    {"Link", Slot::Link},
    {"Entry", Slot::Entry},
    {"FileLines", Slot::FileLines},
    {"ShortcutLines", Slot::ShortcutLines},
    {"RemovalLines", Slot::RemovalLines},
    {"FolderRemovalLines", Slot::FolderRemovalLines},
    {"ParentFolderRemoval", Slot::ParentFolderRemoval},
}};

Slot SlotNamed(std::string_view name) {
    for (const auto& [slotName, slot] : kSlotNames) {
        if (slotName == name) {
            return slot;
        }
    }
    throw std::logic_error("unknown slot <" + std::string(name) + "> in the script layout");
}

bool IsBlockSlot(Slot slot) {
    return slot >= Slot::FileLines && slot < Slot::Count;
}

TemplateElement ParseLine(std::string_view line) {
    TemplateElement element;
    if (line.ends_with(kLineBreakMark)) {
        element.endsInLineBreak = true;
        line.remove_suffix(kLineBreakMark.size());
    }
    while (!line.empty()) {
        const size_t open = line.find('<');
        const size_t close = open == std::string_view::npos ? open : line.find('>', open);
        if (close == std::string_view::npos) {
            element.pieces.push_back({line, Slot::Count});
            break;
        }
        if (open > 0) {
            element.pieces.push_back({line.substr(0, open), Slot::Count});
        }
        element.pieces.push_back({{}, SlotNamed(line.substr(open + 1, close - open - 1))});
        line.remove_prefix(close + 1);
    }
    if (element.pieces.size() == 1 && element.pieces[0].IsSlot() &&
        IsBlockSlot(element.pieces[0].slot)) {
        element.block = element.pieces[0].slot;
        element.pieces.clear();
    }
    for (const TemplateElement::Piece& piece : element.pieces) {
        if (piece.IsSlot() && IsBlockSlot(piece.slot)) {
            throw std::logic_error("a block slot must stand alone on its line");
        }
    }
    return element;
}

} // namespace

std::vector<TemplateElement> ParseTemplate(std::string_view text) {
    std::vector<TemplateElement> elements;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        elements.push_back(ParseLine(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return elements;
}

void AppendExpanded(const TemplateElement& element, const SlotValues& values, std::string& out) {
    size_t size = out.size() + (element.endsInLineBreak ? 2 : 0);
    for (const TemplateElement::Piece& piece : element.pieces) {
        size += piece.IsSlot() ? values[piece.slot].size() : piece.text.size();
    }
    out.reserve(size);
    for (const TemplateElement::Piece& piece : element.pieces) {
        out += piece.IsSlot() ? values[piece.slot] : piece.text;
    }
    if (element.endsInLineBreak) {
        out += "\r\n";
    }
}

std::string Expand(const TemplateElement& element, const SlotValues& values) {
    std::string text;
    AppendExpanded(element, values, text);
    return text;
}

} // namespace quarix
