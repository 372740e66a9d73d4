/*
 * Sees the view's key presses before the view does: returning true consumes a key, returning false
 * leaves the event to the view's own handling.
 */
#include "ui/ListCellKeys.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace quarix {

ListCellKeys::ListCellKeys(QAbstractItemView& view) : QObject(&view), view_(view) {
    view.installEventFilter(this);
}

bool ListCellKeys::eventFilter(QObject* watched, QEvent* event) {
    // While a cell is edited its editor has the keys, not the view.
    if (watched != &view_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
        key->modifiers() == Qt::NoModifier) {
        const QModelIndex current = view_.currentIndex();
        if (!current.isValid()) {
            return false;
        }
        // Columns run the other way in a right-to-left layout, so Right gives -1 there: from
        // column 2 to column 1.
        const int step = (key->key() == Qt::Key_Right) != view_.isRightToLeft() ? 1 : -1;
        const QModelIndex next = current.siblingAtColumn(current.column() + step);
        if (next.isValid()) {
            view_.selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
            view_.scrollTo(next);
        }
        // Consumed even at the first or last column, where next is invalid, so the view does not
        // scroll instead.
        return true;
    }
    // Ctrl+Space keeps toggling the selection of the current row, as in every Qt view.
    if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) ||
        key->modifiers() != Qt::NoModifier) {
        return false;
    }
    const QModelIndex current = view_.currentIndex();
    if (!current.isValid() || !current.flags().testFlag(Qt::ItemIsUserCheckable)) {
        return false;
    }
    const bool on = current.data(Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked;
    emit Toggled(current.column(), on);
    // Consumed, or the view would go on to toggle the current cell itself, after Toggled's
    // receivers have acted.
    return true;
}

} // namespace quarix
