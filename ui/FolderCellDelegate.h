#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace quarix {

// Edits the Folder cells of the file list. A folder typed into a row that is selected
// goes into every selected row, so that F2 on several rows moves them all; F2 opens the
// Folder cell of the current row whichever of its cells is current.
class FolderCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Serves the view's Folder column (`folderColumn`) and watches its keys.
    FolderCellDelegate(QAbstractItemView* view, int folderColumn);

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    int folderColumn_;
};

} // namespace quarix
