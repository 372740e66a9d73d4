#pragma once

#include "model/FileEntry.h"

#include <QAbstractTableModel>

class QUndoStack;

#include <functional>
#include <string>
#include <vector>

namespace quarix {

// Shows the project's file entries as the rows of the file list: the path, the
// destination folder, then the Shortcut and Uninstall flags as check boxes (their "yes"/"no" text
// is the edit role). The entries stay in the project; this model only adapts them, and every change
// of rows goes through it so views follow. With an undo stack, each change is recorded there as one
// step, however many rows it touches.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Filename = 0, Folder = 1, Shortcut = 2, Uninstall = 3, ColumnCount = 4 };

    explicit FileListModel(FileEntries& files, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The Folder cell is edited in place: the typed folder is normalized, and a folder
    // that cannot lie below the install folder is refused (FolderRefused) and the old one
    // kept. A flag cell takes its check state (one row, one step).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const FileEntry& EntryAt(int row) const { return files_[static_cast<size_t>(row)]; }

    // Where changes are recorded for undo; none by default.
    void SetUndoStack(QUndoStack* stack) { undoStack_ = stack; }

    // Writes one typed folder into the Folder cell of every row given (ascending, no
    // repeats), as setData does for one: normalized, or refused for all of them.
    bool SetFolders(const std::vector<int>& rows, const QString& typed);

    // Appends one entry per path with the default flags, as one insertion.
    void AddFiles(const std::vector<std::string>& paths);
    // Appends the entries as they are, as one insertion.
    void AddEntries(FileEntries entries);

    // Removes the rows (ascending, no repeats). A few contiguous runs are removed run
    // by run so views keep their place; a scattered selection is compacted in one pass
    // and shown as a reset, so removal stays linear in the number of rows.
    void RemoveRows(const std::vector<int>& rows);

    // Writes "yes" or "no" into the Shortcut or Uninstall flag of a row.
    void SetFlag(int row, Column column, bool on);
    // The same for every row given (ascending, no repeats), as one step.
    void SetFlags(const std::vector<int>& rows, Column column, bool on);

    // Stable sort by the sort state (see FileListCompare), shown as one layout change;
    // rows already in that order are left alone and nothing is announced.
    void Sort(int sortState);
    // The same with the order worked out already (see SortedOrder), as one step.
    void ApplySortedOrder(std::vector<int> order);

    // Runs a change of the whole project (reset, import) and shows the result.
    void ResetWith(const std::function<void()>& change);

signals:
    // A folder typed into a row was refused; the message says why in one sentence.
    void FolderRefused(int row, const QString& typed, const QString& message);
    // A sort was undone: the rows are back in an order no column gives.
    void SortUndone();

private:
    // The changes themselves, as the undo stack makes and takes them back.
    void InsertEntries(const std::vector<int>& rows, const FileEntries& entries);
    void EraseRows(const std::vector<int>& rows);
    void AppendEntries(const FileEntries& entries);
    void EraseLast(size_t count);
    void WriteFolders(const std::vector<int>& rows, const std::vector<std::string>& folders);
    void WriteFlags(const std::vector<int>& rows, Column column,
                    const std::vector<std::string>& flags);
    // order[newRow] is the row that moves there.
    void Reorder(const std::vector<int>& order);

    FileEntries& files_;
    QUndoStack* undoStack_ = nullptr;
};

} // namespace quarix
