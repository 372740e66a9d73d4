/*
 * Turns a sort state, a signed column number counted from one, into a column and a direction, and
 * orders file entries by it. SortedOrder folds each row's text into a key first and sorts row
 * numbers, leaving the entries as they are, while FileListCompare folds letter by letter for one
 * pair. Both must rank texts alike, so they share FoldAsciiLetter and ColumnText.
 */
#include "ui/FileListSort.h"

#include "platform/AsciiText.h"
#include "ui/FileListModel.h"

#include <algorithm>
#include <numeric>

namespace quarix {

const std::string& ColumnText(const FileEntry& entry, int column) {
    switch (column) {
    case FileListModel::Folder:
        return entry.folder;
    case FileListModel::Shortcut:
        return entry.shortcut;
    case FileListModel::Uninstall:
        return entry.uninstall;
    default:
        return entry.path;
    }
}

std::string FoldedSortKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        c = static_cast<char>(FoldAsciiLetter(c));
    }
    return key;
}

int CompareText(std::string_view a, std::string_view b) {
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        const int left = FoldAsciiLetter(a[i]);
        const int right = FoldAsciiLetter(b[i]);
        if (left != right) {
            return left - right;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // Reached only when the shorter text matches the start of the longer one: "ab" against "ABc"
    // gives -1.
    return a.size() < b.size() ? -1 : 1;
}

int NextSortState(int sortState, int column) {
    // Counted from one so that column 0 can carry a sign: for column 2, state 0 or -3 gives 3, and
    // 3 gives -3.
    const int ascending = column + 1;
    return sortState == ascending ? -ascending : ascending;
}

std::vector<int> SortedOrder(const FileEntries& files, int sortState) {
    const size_t count = files.size();
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (sortState == 0) {
        return order;
    }
    const int column = (sortState > 0 ? sortState : -sortState) - 1;
    std::vector<std::string> keys;
    keys.reserve(count);
    for (const FileEntry& entry : files) {
        keys.push_back(FoldedSortKey(ColumnText(entry, column)));
    }
    // Stable, and the same order as FileListCompare: folded keys compared as bytes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        // Descending swaps the test instead of reversing the result, so equal rows keep their list
        // order both ways. Both tests stay strict, as std::stable_sort requires.
        return sortState > 0 ? result < 0 : result > 0;
    });
    return order;
}

int FileListCompare(int sortState, const FileEntry& a, const FileEntry& b) {
    if (sortState == 0) {
        return 0;
    }
    const int column = (sortState > 0 ? sortState : -sortState) - 1;
    const int result = CompareText(ColumnText(a, column), ColumnText(b, column));
    return sortState > 0 ? result : -result;
}

} // namespace quarix
