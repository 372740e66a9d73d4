#pragma once

#include "model/FileEntry.h"
#include "model/StartupData.h"

#include <QStyledItemDelegate>

namespace quarix {

class SetupRowsModel;

// Edits a value of the setup grid in place: an editable combo box for a row with
// choices (any text may still be typed), a line edit with a "..." button for the row
// with an ellipsis, a plain line edit otherwise. The value cells of rows with an aid
// show a small sign of it while not edited. The main program's choices are the programs
// the file list holds when the editor opens; the languages row's, the languages of the
// NSIS installation that start-up found, read when its editor opens.
class SetupDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SetupDelegate(const SetupRowsModel& model, const FileEntries& files, const StartupData& startup,
                  QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // The "..." button of a row was pressed; the editor has been committed and closed
    // first, so the value the handler writes is not overwritten by the editor's old text.
    void EllipsisClicked(int row);

private:
    const SetupRowsModel& model_;
    const FileEntries& files_;
    const StartupData& startup_;
};

} // namespace quarix
