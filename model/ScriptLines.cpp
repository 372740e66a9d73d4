/*
 * Holds a script as a list of elements and turns it into file text and back. Writing puts CR LF
 * after each element; reading cuts the text at its line breaks. The two are not exact inverses: an
 * element that holds a line break itself is read back as several.
 */
#include "model/ScriptLines.h"

#include "platform/FileIo.h"
#include "platform/PlatformError.h"

namespace quarix {

const std::string& ScriptLines::At(long long index) const {
    if (index < 0 || static_cast<size_t>(index) >= elements_.size()) {
        throw ListIndexOutOfBounds(index);
    }
    return elements_[static_cast<size_t>(index)];
}

std::string ScriptLines::ToFileText() const {
    size_t total = 0;
    for (const std::string& element : elements_) {
        total += element.size() + 2;
    }
    std::string text;
    text.reserve(total);
    for (const std::string& element : elements_) {
        text += element;
        text += "\r\n";
    }
    return text;
}

void ScriptLines::WriteToFile(const std::string& path, std::string_view unfinishedFirstLine) const {
    // A stand-in of another length would shift the text behind it.
    const bool standsIn = !elements_.empty() && !unfinishedFirstLine.empty() &&
                          unfinishedFirstLine.size() == elements_.front().size();
    // The elements go to the sink piece by piece, giving the same bytes as ToFileText without
    // building the whole text in memory.
    WriteFileReplacing(
        path,
        [this](const ByteSink& sink) {
            for (const std::string& element : elements_) {
                sink(element);
                sink("\r\n");
            }
        },
        WriteOptions{NewFilesInFolder::Tried, standsIn ? unfinishedFirstLine : std::string_view()});
}

bool ScriptLines::ReadFromFile(const std::string& path) {
    // Reading into a local first means a throw here leaves elements_ untouched.
    const std::string text = ReadWholeFile(path);
    elements_ = SplitIntoElements(text);
    return text.find('\0') == std::string::npos;
}

std::vector<std::string> ScriptLines::SplitIntoElements(std::string_view text) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos) {
        text = text.substr(0, zero);
    }
    std::vector<std::string> elements;
    size_t at = 0;
    // "a\r\n\r\nb" gives "a", "" and "b". A final line break adds no empty element, because the
    // loop ends once nothing follows it.
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        elements.emplace_back(text.substr(at, end - at));
        at = end;
        // CR is tried before LF, so CR LF counts as one break but LF CR as two.
        if (at < text.size() && text[at] == '\r') {
            ++at;
        }
        if (at < text.size() && text[at] == '\n') {
            ++at;
        }
    }
    return elements;
}

} // namespace quarix
