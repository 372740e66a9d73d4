/*
 * Carries a folder typed into one cell to every selected row, and lets F2 reach that cell from
 * another column. The key filter moves the current cell and opens the editor; when the editor
 * commits, setModelData collects the rows and hands them to the model in one call.
 */
#include "ui/FolderCellDelegate.h"

#include "ui/FileListModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaProperty>

#include <algorithm>
#include <vector>

namespace quarix {

namespace {

// F2 on a row whose current cell is its path opens the row's Folder cell: it is the
// only cell there is to edit.
class FolderEditKey : public QObject {
public:
    FolderEditKey(QAbstractItemView* view, int folderColumn)
        : QObject(view), view_(view), folderColumn_(folderColumn) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2) {
            return false;
        }
        const QModelIndex current = view_->currentIndex();
        if (!current.isValid() || current.column() == folderColumn_) {
            return false; // the view's own edit key handles it
        }
        const QModelIndex folder = current.siblingAtColumn(folderColumn_);
        // NoUpdate moves the current cell without touching the selection, so setModelData still
        // finds the selected rows afterwards.
        view_->selectionModel()->setCurrentIndex(folder, QItemSelectionModel::NoUpdate);
        view_->edit(folder);
        return true;
    }

private:
    QAbstractItemView* view_;
    int folderColumn_;
};

} // namespace

FolderCellDelegate::FolderCellDelegate(QAbstractItemView* view, int folderColumn)
    : QStyledItemDelegate(view), view_(view), folderColumn_(folderColumn) {
    // The view is the filter's parent and deletes it.
    view->installEventFilter(new FolderEditKey(view, folderColumn));
}

void FolderCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* files = qobject_cast<FileListModel*>(model);
    // Another kind of model or another column gets the standard behaviour, which writes only the
    // edited cell.
    if (files == nullptr || index.column() != folderColumn_) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The user property holds the editor's value whatever widget class it is, so no cast to a line
    // edit is needed.
    const QString typed = editor->metaObject()->userProperty().read(editor).toString();
    std::vector<int> rows;
    const QItemSelectionModel* selection = view_->selectionModel();
    // An edited row outside the selection changes alone: with rows 2 and 5 selected, an edit in
    // row 7 writes only row 7.
    if (selection->isRowSelected(index.row(), index.parent())) {
        const QModelIndexList selected = selection->selectedRows();
        rows.reserve(static_cast<size_t>(selected.size()));
        for (const QModelIndex& row : selected) {
            rows.push_back(row.row());
        }
        // The selection promises no order, while SetFolders needs ascending rows without repeats:
        // 5, 2 becomes 2, 5.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    } else {
        rows.push_back(index.row());
    }
    files->SetFolders(rows, typed);
}

} // namespace quarix
