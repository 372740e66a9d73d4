#pragma once

#include "model/FileEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// Byte-wise comparison with only the ASCII small letters folded to capitals, no
// locale: an underscore sorts after every letter, bytes from 0x80 after all of ASCII,
// and a text before every longer text that begins with it. Negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);

// The sort state after a click on the header of `column` (FileListModel::Column:
// 0 Filename, 1 Folder, 2 Shortcut, 3 Uninstall): c + 1 for ascending by column c,
// -(c + 1) for descending. A second click on the same column turns the order round.
int NextSortState(int sortState, int column);

// The text with the ASCII small letters folded to capitals. Comparing two such keys
// as unsigned bytes (std::string's own order) gives the sign of CompareText, so a
// sort folds every row once instead of in every comparison.
std::string FoldedSortKey(std::string_view text);

// The text of a column of a row: the path, the folder, the Shortcut or the Uninstall flag.
const std::string& ColumnText(const FileEntry& entry, int column);

// Orders two rows for the sort state: negative when `a` goes first.
int FileListCompare(int sortState, const FileEntry& a, const FileEntry& b);

// The rows in the order of a stable sort by the sort state (the same order as
// FileListCompare): order[newRow] is the row that goes there. Plain code, safe to run on
// another thread while the list stays as it is.
std::vector<int> SortedOrder(const FileEntries& files, int sortState);

} // namespace quarix
