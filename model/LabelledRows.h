#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// Labels are compared without regard to letter case (ASCII letters).
bool SameLabel(std::string_view a, std::string_view b);

// An ordered store of label/text rows: a label is found without regard to letter
// case, the first matching row wins, reading a label no row has gives empty text and
// writing one appends a row. `FieldLabels` is such a store.
class LabelledRows {
public:
    struct Row {
        std::string label;
        std::string text;
    };

    // Index of the first row with the label, or -1.
    long long IndexOf(std::string_view label) const;
    std::string Read(std::string_view label) const;
    // Returns the index of the row written.
    size_t Write(std::string_view label, std::string_view text);
    void SetTextAt(size_t index, std::string_view text) { rows_[index].text = text; }
    void Clear() { rows_.clear(); }

    const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

} // namespace quarix
