#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quarix::cli {

// Rows of text in aligned columns, two blanks apart, for a terminal: each column as
// wide as its widest cell, counted in the columns a terminal gives the characters (a
// CJK character takes two, a combining accent none), the last one not padded.
class TextTable {
public:
    explicit TextTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> cells);
    void Write(std::ostream& out) const;

private:
    std::vector<std::vector<std::string>> rows_; // the header first
};

} // namespace quarix::cli
