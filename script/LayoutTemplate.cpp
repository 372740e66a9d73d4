/*
 * Turns the layout text of a script into elements and writes an element with the values of the run
 * and of a row filled in. ParseTemplate goes line by line: ReadTest takes a leading test off,
 * ParseLine cuts the rest into fixed text, slots or a block mark, and the tests open at that line
 * are copied into the element. A caller has to ask IsWritten and IsBlock itself, since
 * AppendExpanded looks at neither. Pieces and conditions are views, so the layout text must stay
 * alive as long as the elements.
 */
#include "script/LayoutTemplate.h"

#include <stdexcept>
#include <utility>

namespace quarix {

namespace {

constexpr std::string_view kLineBreakMark = "\\r\\n";
constexpr std::string_view kEndOfTest = "<end>";

// A part without an entry here would be looked up as a run value by SlotNamed.
constexpr std::array<std::pair<std::string_view, RowPart>, static_cast<size_t>(RowPart::Count)>
    kRowPartNames{{
        {"Path", RowPart::Path},
        {"FileName", RowPart::FileName},
        {"Folder", RowPart::Folder},
        {"FolderPrefix", RowPart::FolderPrefix},
        {"Link", RowPart::Link},
        {"Entry", RowPart::Entry},
        {"Define", RowPart::Define},
        {"Value", RowPart::Value},
        {"Language", RowPart::Language},
        {"LanguageId", RowPart::LanguageId},
        {"TextName", RowPart::TextName},
        {"Text", RowPart::Text},
    }};

// None has no entry, since BlockNamed returns it for a name that is not a block. The size is
// written out, so a tenth block needs it raised.
constexpr std::array<std::pair<std::string_view, Block>, 9> kBlockNames{{
    {"FileLines", Block::FileLines},
    {"ShortcutLines", Block::ShortcutLines},
    {"FileRemovalLines", Block::FileRemovalLines},
    {"LinkRemovalLines", Block::LinkRemovalLines},
    {"FolderRemovalLines", Block::FolderRemovalLines},
    {"ExtraDefines", Block::ExtraDefines},
    {"AddedFolderLines", Block::AddedFolderLines},
    {"LanguageLines", Block::LanguageLines},
    {"LanguageTexts", Block::LanguageTexts},
}};

[[noreturn]] void Unknown(std::string_view name) {
    throw std::logic_error("unknown name <" + std::string(name) + "> in the script layout");
}

// Names become indexes while the layout is parsed, so an unknown one throws there and not halfway
// through writing a script.
size_t RunValueNamed(std::string_view name) {
    const size_t index = ScriptValues::IndexOf(name);
    if (index == ScriptValues::kUnknown) {
        Unknown(name);
    }
    return index;
}

// Row parts are searched first, so a run value with the same name as a row part could not be
// reached.
TemplateElement::Piece SlotNamed(std::string_view name) {
    for (const auto& [partName, part] : kRowPartNames) {
        if (partName == name) {
            return {TemplateElement::PieceKind::RowPart, {}, static_cast<size_t>(part)};
        }
    }
    return {TemplateElement::PieceKind::RunValue, {}, RunValueNamed(name)};
}

Block BlockNamed(std::string_view name) {
    for (const auto& [blockName, block] : kBlockNames) {
        if (blockName == name) {
            return block;
        }
    }
    return Block::None;
}

// "<?Name>", "<?Name=text>", "<!Name>" or "<!Name=text>" at the start of the line: the
// test, and the line after it.
bool ReadTest(std::string_view& line, TemplateCondition& condition) {
    if (line.size() < 3 || line[0] != '<' || (line[1] != '?' && line[1] != '!')) {
        return false;
    }
    const size_t close = line.find('>');
    if (close == std::string_view::npos) {
        return false;
    }
    std::string_view test = line.substr(2, close - 2);
    condition.negated = line[1] == '!';
    const size_t equals = test.find('=');
    // An equals sign with nothing after it still compares: <?Name=> holds when the value is empty,
    // just as <!Name> does.
    if (equals != std::string_view::npos) {
        condition.comparesText = true;
        condition.text = test.substr(equals + 1);
        test = test.substr(0, equals);
    }
    condition.value = RunValueNamed(test);
    line.remove_prefix(close + 1);
    return true;
}

TemplateElement ParseLine(std::string_view line) {
    TemplateElement element;
    // The mark comes off first, so that a block name followed by it still counts as alone on its
    // line.
    if (line.ends_with(kLineBreakMark)) {
        element.endsInLineBreak = true;
        line.remove_suffix(kLineBreakMark.size());
    }
    if (line.size() > 2 && line.front() == '<' && line.back() == '>' &&
        line.find('<', 1) == std::string_view::npos) {
        element.block = BlockNamed(line.substr(1, line.size() - 2));
        if (element.IsBlock()) {
            return element;
        }
    }
    while (!line.empty()) {
        const size_t open = line.find('<');
        const size_t close = open == std::string_view::npos ? open : line.find('>', open);
        // With no '<' left, or one that is not closed, the rest is fixed text, so "a < b" stays as
        // it is.
        if (close == std::string_view::npos) {
            element.pieces.push_back({TemplateElement::PieceKind::Text, line, 0});
            break;
        }
        if (open > 0) {
            element.pieces.push_back({TemplateElement::PieceKind::Text, line.substr(0, open), 0});
        }
        const std::string_view name = line.substr(open + 1, close - open - 1);
        if (BlockNamed(name) != Block::None) {
            throw std::logic_error("a block must stand alone on its line");
        }
        element.pieces.push_back(SlotNamed(name));
        line.remove_prefix(close + 1);
    }
    return element;
}

} // namespace

SlotValues::SlotValues(const ScriptValues& run) : run_(ScriptValues::Count()) {
    for (size_t index = 0; index < run_.size(); ++index) {
        run_[index] = run.At(index);
    }
}

bool TemplateCondition::Holds(const SlotValues& values) const {
    const std::string_view tested = values.Run(value);
    const bool holds = comparesText ? tested == text : !tested.empty();
    // For <!Name=text> and a value equal to the text, holds and negated are both true, so the
    // condition fails and the line is left out.
    return holds != negated;
}

bool TemplateElement::IsWritten(const SlotValues& values) const {
    for (const TemplateCondition& condition : conditions) {
        if (!condition.Holds(values)) {
            return false;
        }
    }
    return true;
}

std::vector<TemplateElement> ParseTemplate(std::string_view text) {
    std::vector<TemplateElement> elements;
    std::vector<TemplateCondition> openTests;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A line break at the very end of the text starts no further element, while an empty line
        // gives one without pieces that writes nothing.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line == kEndOfTest) {
            if (openTests.empty()) {
                throw std::logic_error("<end> without its test in the script layout");
            }
            openTests.pop_back();
            continue;
        }
        TemplateCondition own;
        const bool tested = ReadTest(line, own);
        // A test with the line-break mark after it does not count as empty here: it is one
        // conditional blank line and opens no block.
        if (tested && line.empty()) {
            openTests.push_back(own);
            continue;
        }
        TemplateElement element = ParseLine(line);
        // The copy keeps the outer tests after their <end> has popped them. A line with its own
        // test inside two open ones carries three conditions.
        element.conditions = openTests;
        if (tested) {
            element.conditions.push_back(own);
        }
        elements.push_back(std::move(element));
    }
    if (!openTests.empty()) {
        throw std::logic_error("a test without its <end> in the script layout");
    }
    return elements;
}

void AppendExpanded(const TemplateElement& element, const SlotValues& values, std::string& out) {
    const auto textOf = [&values](const TemplateElement::Piece& piece) {
        switch (piece.kind) {
        case TemplateElement::PieceKind::RunValue:
            return values.Run(piece.index);
        case TemplateElement::PieceKind::RowPart:
            return values[static_cast<RowPart>(piece.index)];
        case TemplateElement::PieceKind::Text:
            break;
        }
        return piece.text;
    };
    // The length is summed first so that out has to grow at most once; the 2 is the CR LF.
    size_t size = out.size() + (element.endsInLineBreak ? 2 : 0);
    for (const TemplateElement::Piece& piece : element.pieces) {
        size += textOf(piece).size();
    }
    out.reserve(size);
    for (const TemplateElement::Piece& piece : element.pieces) {
        out += textOf(piece);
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
