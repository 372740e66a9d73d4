#include "ui/FileListModel.h"

#include "model/DestinationFolder.h"
#include "ui/FileListSort.h"
#include "ui/LocalText.h"

#include <algorithm>
#include <numeric>

namespace quarix {

namespace {

// Beyond this many separate runs one compacting pass beats removing run by run,
// which moves the tail of the list once per run.
constexpr size_t kMaxRunsRemovedOneByOne = 16;

struct Run {
    int first;
    int last;
};

std::vector<Run> ContiguousRuns(const std::vector<int>& rows) {
    std::vector<Run> runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().last + 1 == row) {
            runs.back().last = row;
        } else {
            runs.push_back({row, row});
        }
    }
    return runs;
}

} // namespace

FileListModel::FileListModel(FileEntries& files, QObject* parent)
    : QAbstractTableModel(parent), files_(files) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) {
        return {};
    }
    const FileEntry& entry = EntryAt(index.row());
    switch (index.column()) {
    case Filename:
        return FromLocalBytes(entry.path);
    case Folder:
        return role == Qt::ToolTipRole ? QVariant() : FromLocalBytes(entry.folder);
    case Shortcut:
        return role == Qt::ToolTipRole ? QVariant() : FromLocalBytes(entry.shortcut);
    default:
        return role == Qt::ToolTipRole ? QVariant() : FromLocalBytes(entry.uninstall);
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Filename:
        return QStringLiteral("Filename");
    case Folder:
        return QStringLiteral("Folder");
    case Shortcut:
        return QStringLiteral("Shortcut");
    case Uninstall:
        return QStringLiteral("Uninstall");
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == Folder ? flags | Qt::ItemIsEditable : flags;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != Folder ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    return SetFolders({index.row()}, value.toString());
}

bool FileListModel::SetFolders(const std::vector<int>& rows, const QString& typed) {
    if (rows.empty()) {
        return false;
    }
    const QByteArray bytes = typed.toLocal8Bit();
    const FolderCheck check = NormalizeDestinationFolder(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!check.refusal.empty()) {
        emit FolderRefused(rows.front(), typed, FromLocalBytes(check.refusal));
        return false;
    }
    int first = -1;
    int last = -1;
    for (const int row : rows) {
        std::string& folder = files_[static_cast<size_t>(row)].folder;
        if (folder != check.folder) { // the same folder again changes nothing
            folder = check.folder;
            first = first < 0 ? row : first;
            last = row;
        }
    }
    if (first >= 0) { // one signal for the span, however many rows
        emit dataChanged(index(first, Folder), index(last, Folder),
                         {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

void FileListModel::AddFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(paths.size()) - 1);
    AddFilesToList(files_, paths);
    endInsertRows();
}

void FileListModel::AddEntries(FileEntries entries) {
    if (entries.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    files_.insert(files_.end(), std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
    endInsertRows();
}

void FileListModel::RemoveRows(const std::vector<int>& rows) {
    if (rows.empty()) {
        return;
    }
    const std::vector<Run> runs = ContiguousRuns(rows);
    if (runs.size() <= kMaxRunsRemovedOneByOne) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows({}, run->first, run->last);
            files_.erase(files_.begin() + run->first, files_.begin() + run->last + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::vector<bool> removed(files_.size(), false);
    for (const int row : rows) {
        removed[static_cast<size_t>(row)] = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!removed[i]) {
            if (kept != i) {
                files_[kept] = std::move(files_[i]);
            }
            ++kept;
        }
    }
    files_.resize(kept);
    endResetModel();
}

void FileListModel::SetFlag(int row, Column column, bool on) {
    if (row < 0 || row >= rowCount() || (column != Shortcut && column != Uninstall)) {
        return;
    }
    FileEntry& entry = files_[static_cast<size_t>(row)];
    std::string& flag = column == Shortcut ? entry.shortcut : entry.uninstall;
    flag = on ? kYes : kNo;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void FileListModel::Sort(int sortState) {
    if (sortState == 0) {
        return;
    }
    const size_t count = files_.size();
    const int column = (sortState > 0 ? sortState : -sortState) - 1;
    std::vector<std::string> keys;
    keys.reserve(count);
    for (const FileEntry& entry : files_) {
        keys.push_back(FoldedSortKey(ColumnText(entry, column)));
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Stable, and the same order as FileListCompare: folded keys compared as bytes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return sortState > 0 ? result < 0 : result > 0;
    });
    // Rows already in order stay as they are: nothing moved, so nothing changed.
    if (std::is_sorted(order.begin(), order.end())) {
        return;
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    FileEntries sorted;
    sorted.reserve(count);
    std::vector<int> newRowOf(count);
    for (size_t newRow = 0; newRow < count; ++newRow) {
        const auto oldRow = static_cast<size_t>(order[newRow]);
        sorted.push_back(std::move(files_[oldRow]));
        newRowOf[oldRow] = static_cast<int>(newRow);
    }
    files_.swap(sorted);

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        to.append(index(newRowOf[static_cast<size_t>(old.row())], old.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::ResetWith(const std::function<void()>& change) {
    beginResetModel();
    struct EndReset {
        FileListModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    change();
}

} // namespace quarix
