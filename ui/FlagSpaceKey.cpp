#include "ui/FlagSpaceKey.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace quarix {

FlagSpaceKey::FlagSpaceKey(QAbstractItemView& view) : QObject(&view), view_(view) {
    view.installEventFilter(this);
}

bool FlagSpaceKey::eventFilter(QObject* watched, QEvent* event) {
    // While a cell is edited its editor has the keys, not the view.
    if (watched != &view_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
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
    return true;
}

} // namespace quarix
