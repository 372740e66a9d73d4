/*
 * A table view whose keys suit a form: Enter or F2 edits the row's value, and Tab leaves the grid
 * instead of walking its cells.
 */
#include "ui/SetupGridView.h"

#include "ui/SetupRowsModel.h"

#include <QKeyEvent>

namespace quarix {

SetupGridView::SetupGridView(QWidget* parent) : QTableView(parent) {
    setTabKeyNavigation(false);
}

// Writes the open editor's text to the model and leaves the editor open; does nothing when no edit
// is under way.
void SetupGridView::CommitPendingEdit() {
    if (state() != EditingState) {
        return;
    }
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
    }
}

void SetupGridView::keyPressEvent(QKeyEvent* event) {
    const bool editKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_F2;
    if (editKey && state() != EditingState && currentIndex().isValid() &&
        event->modifiers() == Qt::NoModifier) {
        // On the label, Enter edits the value beside it.
        const QModelIndex value = currentIndex().siblingAtColumn(SetupRowsModel::Value);
        setCurrentIndex(value);
        // A refused edit, as on a read-only cell, falls through to the base class's handling.
        if (edit(value, EditKeyPressed, event)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Tab and Backtab in an editor arrive here as the next and previous hints.
void SetupGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    if (!next && !previous) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Tab in a value editor keeps the typed value and moves on to the next control.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // False, for the previous hint, moves the focus backwards.
    focusNextPrevChild(next);
}

} // namespace quarix
