/*
 * Collects rows of cells and prints them as aligned columns. The header fixes the number of
 * columns, and printing waits until the rows are in, because a width depends on each of them.
 */
#include "cli/TextTable.h"

#include "model/DisplayWidth.h"

#include <algorithm>

namespace quarix::cli {

TextTable::TextTable(std::vector<std::string> header) {
    rows_.push_back(std::move(header));
}

void TextTable::AddRow(std::vector<std::string> cells) {
    // Short rows gain empty cells and surplus cells are dropped, so Write can index every column
    // of every row.
    cells.resize(rows_.front().size());
    rows_.push_back(std::move(cells));
}

void TextTable::Write(std::ostream& out) const {
    const size_t columns = rows_.front().size();
    std::vector<size_t> widths(columns, 0);
    for (const auto& row : rows_) {
        for (size_t column = 0; column < columns; ++column) {
            widths[column] = std::max(widths[column], DisplayWidth(row[column]));
        }
    }
    std::string line;
    for (const auto& row : rows_) {
        line.clear();
        for (size_t column = 0; column < columns; ++column) {
            line += row[column];
            if (column + 1 < columns) {
                // In a column 5 wide, a cell 4 wide gets 5 - 4 + 2 = 3 blanks.
                line.append(widths[column] - DisplayWidth(row[column]) + 2, ' ');
            }
        }
        // A last column that is empty leaves no blanks behind.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

} // namespace quarix::cli
