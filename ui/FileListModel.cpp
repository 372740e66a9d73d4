/*
 * Shows a list of file entries to Qt views as a table with a path, a folder and two check boxes
 * per row, and makes its edits undoable. An edit first works out which rows it concerns, then
 * gives RecordChange two closures, one for each direction. The closures call small writers that
 * change the entries and send the signals Qt requires. Row lists passed in must be ascending, free
 * of repeats and within the list, because runs, span signals and undo depend on that. ResetWith
 * brackets a change made by the caller with a model reset.
 */
#include "ui/FileListModel.h"

#include "model/DestinationFolder.h"
#include "ui/ChangeCommand.h"
#include "ui/FileListSort.h"
#include "ui/LocalText.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace quarix {

namespace {

// Beyond this many separate runs one compacting pass beats removing run by run,
// which moves the tail of the list once per run.
constexpr size_t kMaxRunsRemovedOneByOne = 16;

// Both ends are inclusive, as in Qt's begin/end row calls, so a single row 7 is {7, 7}.
struct Run {
    int first;
    int last;
};

// Rows 2, 3, 4, 7 give {2, 4} and {7, 7}. A row joins the last run only when it directly follows
// it, so unsorted input would break into needless runs and the erase order would no longer hold.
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
    // A table has no child rows, so a valid parent has to report none; otherwise Qt would take
    // each cell for the root of another table.
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes that are out of range, belong to another model or have a parent, so EntryAt
    // gets an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FileEntry& entry = EntryAt(index.row());
    const int column = index.column();
    if (column == Shortcut || column == Uninstall) {
        // A check box: the text stays readable as the edit role, for copying and tests,
        // but the cell shows only the box.
        const bool on = column == Shortcut ? entry.HasShortcut() : entry.IsUninstalled();
        switch (role) {
        case Qt::CheckStateRole:
            return on ? Qt::Checked : Qt::Unchecked;
        case Qt::EditRole:
            return FromLocalBytes(column == Shortcut ? entry.shortcut : entry.uninstall);
        case Qt::AccessibleTextRole:
            return on ? QStringLiteral("yes") : QStringLiteral("no");
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) {
        return {};
    }
    if (column == Filename) {
        return FromLocalBytes(entry.path);
    }
    // Only the path has a tooltip; the folder column returns nothing for that role.
    return role == Qt::ToolTipRole ? QVariant() : FromLocalBytes(entry.folder);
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
    switch (index.column()) {
    case Folder:
        // The folder is the only column with an in-place text editor; setData refuses the edit
        // role for the others to match.
        return flags | Qt::ItemIsEditable;
    case Shortcut:
    case Uninstall:
        return flags | Qt::ItemIsUserCheckable;
    default:
        return flags;
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const auto column = static_cast<Column>(index.column());
    if (role == Qt::CheckStateRole && (column == Shortcut || column == Uninstall)) {
        // A click on one box takes the same route as a change to many rows, so it is undoable too.
        // Anything but Qt::Checked, a partial check included, counts as off.
        SetFlags({index.row()}, column, value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole || column != Folder) {
        return false;
    }
    return SetFolders({index.row()}, value.toString());
}

// Gives several rows one folder as a single undo step. It returns false for no rows or a refused
// folder, and true when the folder is accepted, even if the rows already had it.
bool FileListModel::SetFolders(const std::vector<int>& rows, const QString& typed) {
    if (rows.empty()) {
        return false;
    }
    // Entries hold text in the local 8-bit encoding, the one FromLocalBytes reads back in data().
    const QByteArray bytes = typed.toLocal8Bit();
    const FolderCheck check = NormalizeDestinationFolder(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!check.refusal.empty()) {
        // The refusal is reported once, for the first row, before any entry is touched, so the
        // rows are changed together or not at all.
        emit FolderRefused(rows.front(), typed, FromLocalBytes(check.refusal));
        return false;
    }
    std::vector<int> changed; // the same folder again changes nothing
    // Runs parallel to changed: with rows 1, 4, 5 where row 4 already has the folder, changed is
    // {1, 5} and this holds the old folders of 1 and 5.
    std::vector<std::string> oldFolders;
    for (const int row : rows) {
        const std::string& folder = files_[static_cast<size_t>(row)].folder;
        if (folder != check.folder) {
            changed.push_back(row);
            oldFolders.push_back(folder);
        }
    }
    if (changed.empty()) {
        return true;
    }
    std::vector<std::string> newFolders(changed.size(), check.folder);
    // The closures remember row numbers, not entries, so they are right only while the list has
    // the same order and length as when they were recorded. Steps must therefore be undone and
    // redone strictly in sequence.
    RecordChange(
        undoStack_, changed.size() == 1 ? "Change folder" : "Change folders",
        [this, changed, newFolders] { WriteFolders(changed, newFolders); },
        [this, changed, oldFolders] { WriteFolders(changed, oldFolders); });
    return true;
}

// Serves both directions: redo passes the same folder for each row, undo the old ones. The rows
// must not be empty, since front() and back() are read; SetFolders returns before recording in
// that case.
void FileListModel::WriteFolders(const std::vector<int>& rows,
                                 const std::vector<std::string>& folders) {
    for (size_t i = 0; i < rows.size(); ++i) {
        files_[static_cast<size_t>(rows[i])].folder = folders[i];
    }
    // One signal for the span, however many rows.
    emit dataChanged(index(rows.front(), Folder), index(rows.back(), Folder),
                     {Qt::DisplayRole, Qt::EditRole});
}

void FileListModel::AddFiles(const std::vector<std::string>& paths) {
    FileEntries entries;
    // The new entries are built in a separate list first, so the model changes only through the
    // recorded step and the whole batch is undone at once.
    AddFilesToList(entries, paths);
    AddEntries(std::move(entries));
}

void FileListModel::AddEntries(FileEntries entries) {
    if (entries.empty()) {
        return;
    }
    // Shared by both directions of the step, so a large add is held once.
    auto added = std::make_shared<const FileEntries>(std::move(entries));
    RecordChange(
        undoStack_, added->size() == 1 ? "Add file" : QString("Add %1 files").arg(added->size()),
        [this, added] { AppendEntries(*added); }, [this, added] { EraseLast(added->size()); });
}

// The range given to Qt is inclusive: 3 entries added to 10 rows announce rows 10 to 12. An empty
// list would announce a reversed range, which AddEntries prevents.
void FileListModel::AppendEntries(const FileEntries& entries) {
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    files_.insert(files_.end(), entries.begin(), entries.end());
    endInsertRows();
}

// Undoes AppendEntries by count alone: with 13 rows and a count of 3, rows 10 to 12 go. This
// relies on later steps having been undone already, so that the added entries are the tail again.
void FileListModel::EraseLast(size_t count) {
    const int last = rowCount() - 1;
    beginRemoveRows({}, last - static_cast<int>(count) + 1, last);
    files_.resize(files_.size() - count);
    endRemoveRows();
}

void FileListModel::RemoveRows(const std::vector<int>& rows) {
    if (rows.empty()) {
        return;
    }
    // The entries are copied before anything is erased, because undo needs their full contents as
    // well as their rows.
    FileEntries removed;
    removed.reserve(rows.size());
    for (const int row : rows) {
        removed.push_back(files_[static_cast<size_t>(row)]);
    }
    auto rowsShared = std::make_shared<const std::vector<int>>(rows);
    auto removedShared = std::make_shared<const FileEntries>(std::move(removed));
    RecordChange(
        undoStack_,
        rows.size() == 1 ? QString("Remove file") : QString("Remove %1 files").arg(rows.size()),
        [this, rowsShared] { EraseRows(*rowsShared); },
        [this, rowsShared, removedShared] { InsertEntries(*rowsShared, *removedShared); });
}

// Takes out the given rows, run by run for up to 16 runs, otherwise in one pass under a model
// reset. The reset costs views their selection and persistent indexes, which the run-by-run way
// keeps for the remaining rows.
void FileListModel::EraseRows(const std::vector<int>& rows) {
    const std::vector<Run> runs = ContiguousRuns(rows);
    if (runs.size() <= kMaxRunsRemovedOneByOne) {
        // Goes from the last run to the first: with runs {2, 3} and {7, 7}, erasing row 7 leaves 2
        // and 3 in place, while the other order would shift row 7 to 5.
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
            // An entry already in its place is skipped, because moving a string onto itself may
            // leave it without its contents.
            if (kept != i) {
                files_[kept] = std::move(files_[i]);
            }
            ++kept;
        }
    }
    files_.resize(kept);
    endResetModel();
}

// Puts removed entries back at the rows they had (ascending), the reverse of EraseRows.
void FileListModel::InsertEntries(const std::vector<int>& rows, const FileEntries& entries) {
    const std::vector<Run> runs = ContiguousRuns(rows);
    if (runs.size() <= kMaxRunsRemovedOneByOne) {
        // Counts the entries already put back; they are stored in row order, so each run takes the
        // next stretch of them.
        size_t taken = 0;
        for (const Run& run : runs) { // ascending: each run lands where it was
            const auto length = static_cast<size_t>(run.last - run.first + 1);
            beginInsertRows({}, run.first, run.last);
            files_.insert(files_.begin() + run.first, entries.begin() + static_cast<long>(taken),
                          entries.begin() + static_cast<long>(taken + length));
            endInsertRows();
            taken += length;
        }
        return;
    }
    beginResetModel();
    FileEntries merged;
    merged.reserve(files_.size() + entries.size());
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // rows[i] is a final row number, so kept entries fill the list up to it. With A, C, E kept
        // and B, D returning to rows 1 and 3, the result is A, B, C, D, E.
        while (merged.size() < static_cast<size_t>(rows[i])) {
            merged.push_back(std::move(files_[kept++]));
        }
        merged.push_back(entries[i]);
    }
    // Kept entries behind the last returning row still have to be moved over, or the swap below
    // would lose them.
    while (kept < files_.size()) {
        merged.push_back(std::move(files_[kept++]));
    }
    files_.swap(merged);
    endResetModel();
}

void FileListModel::SetFlag(int row, Column column, bool on) {
    // SetFlags indexes the list unchecked, so a row outside it is dropped here.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    SetFlags({row}, column, on);
}

void FileListModel::SetFlags(const std::vector<int>& rows, Column column, bool on) {
    if (column != Shortcut && column != Uninstall) {
        return;
    }
    const std::string text(on ? kYes : kNo);
    std::vector<int> changed;
    std::vector<std::string> oldFlags;
    for (const int row : rows) {
        const FileEntry& entry = files_[static_cast<size_t>(row)];
        const std::string& flag = column == Shortcut ? entry.shortcut : entry.uninstall;
        // The stored text itself is compared, so a flag spelled in another way is rewritten, and
        // oldFlags lets undo restore that exact spelling.
        if (flag != text) {
            changed.push_back(row);
            oldFlags.push_back(flag);
        }
    }
    // Without a difference no step is recorded, so undo has no step that does nothing, and
    // WriteFlags gets at least one row.
    if (changed.empty()) {
        return;
    }
    std::vector<std::string> newFlags(changed.size(), text);
    RecordChange(
        undoStack_, column == Shortcut ? "Change shortcut" : "Change uninstall",
        [this, changed, column, newFlags] { WriteFlags(changed, column, newFlags); },
        [this, changed, column, oldFlags] { WriteFlags(changed, column, oldFlags); });
}

// As in WriteFolders, the rows must be ascending and not empty. The signal also covers unchanged
// rows in between, which costs only a repaint.
void FileListModel::WriteFlags(const std::vector<int>& rows, Column column,
                               const std::vector<std::string>& flags) {
    for (size_t i = 0; i < rows.size(); ++i) {
        FileEntry& entry = files_[static_cast<size_t>(rows[i])];
        (column == Shortcut ? entry.shortcut : entry.uninstall) = flags[i];
    }
    // One signal for the span, however many rows.
    emit dataChanged(index(rows.front(), column), index(rows.back(), column),
                     {Qt::EditRole, Qt::CheckStateRole, Qt::AccessibleTextRole});
}

// State 0 means unsorted and leaves the present order alone; it does not bring back an earlier
// one.
void FileListModel::Sort(int sortState) {
    if (sortState == 0) {
        return;
    }
    ApplySortedOrder(SortedOrder(files_, sortState));
}

// Takes an order as Reorder does: order[newRow] is the old row. Only the length is checked here,
// so the caller must pass each row number exactly once.
void FileListModel::ApplySortedOrder(std::vector<int> order) {
    if (order.size() != files_.size()) {
        return; // worked out for another list
    }
    // Rows already in order stay as they are: nothing moved, so nothing changed.
    if (std::is_sorted(order.begin(), order.end())) {
        return;
    }
    auto forward = std::make_shared<const std::vector<int>>(std::move(order));
    RecordChange(
        undoStack_, "Sort", [this, forward] { Reorder(*forward); },
        [this, forward] {
            // Inverts the order for undo. Forward {2, 0, 1} turns A, B, C into C, A, B; back
            // becomes {1, 2, 0}, which turns that into A, B, C again.
            std::vector<int> back(forward->size());
            for (size_t newRow = 0; newRow < forward->size(); ++newRow) {
                back[static_cast<size_t>((*forward)[newRow])] = static_cast<int>(newRow);
            }
            Reorder(back);
            // Sent only in the undo direction, after the rows are back, so a receiver already sees
            // the restored order.
            emit SortUndone();
        });
}

// Moves the entries into a new order as a layout change instead of a reset, so selections and
// other persistent indexes follow their entries.
void FileListModel::Reorder(const std::vector<int>& order) {
    const size_t count = order.size();
    // Must come before the entries move, since views save their state in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    FileEntries sorted;
    sorted.reserve(count);
    // The inverse of order, from old row to new, needed below because persistent indexes still
    // carry old rows.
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
    // Replaces all indexes in one call; changing them one by one could map an index twice when its
    // new row equals another's old one.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::ResetWith(const std::function<void()>& change) {
    beginResetModel();
    // Ends the reset from a destructor, so it is closed even when change() throws; otherwise
    // attached views would stay stuck in an unfinished reset.
    struct EndReset {
        FileListModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    change();
}

} // namespace quarix
