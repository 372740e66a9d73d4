#pragma once

#include <QTableView>

namespace quarix {

// The setup grid's view, kept by the keyboard as a spreadsheet is: the arrow keys move
// between cells, Enter or F2 edits the current row's value, and Tab leaves the grid for
// the next control instead of walking its cells, so the rest of the window can be
// reached. Commands that read the project first take over the text of a value editor
// that is still open, so a value typed just before Ctrl+S or F9 counts.
class SetupGridView : public QTableView {
    Q_OBJECT

public:
    explicit SetupGridView(QWidget* parent = nullptr);

    void CommitPendingEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

} // namespace quarix
