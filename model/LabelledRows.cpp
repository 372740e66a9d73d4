/*
 * Stores label and text pairs in a plain vector and finds them by a linear, case-insensitive
 * search. Read and Write both go through IndexOf, so they agree on which row a label means when
 * several match.
 */
#include "model/LabelledRows.h"

#include "platform/AsciiText.h"

namespace quarix {

bool SameLabel(std::string_view a, std::string_view b) {
    return EqualIgnoringAsciiCase(a, b);
}

long long LabelledRows::IndexOf(std::string_view label) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (SameLabel(rows_[i].label, label)) {
            return static_cast<long long>(i);
        }
    }
    return -1;
}

std::string LabelledRows::Read(std::string_view label) const {
    const long long at = IndexOf(label);
    return at < 0 ? std::string() : rows_[static_cast<size_t>(at)].text;
}

size_t LabelledRows::Write(std::string_view label, std::string_view text) {
    const long long at = IndexOf(label);
    if (at >= 0) {
        // Only the text is replaced; the row keeps its place and the spelling of its label.
        rows_[static_cast<size_t>(at)].text = text;
        return static_cast<size_t>(at);
    }
    rows_.push_back(Row{std::string(label), std::string(text)});
    return rows_.size() - 1;
}

} // namespace quarix
