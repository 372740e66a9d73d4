/*
 * Turns the change signals of watched models into one flag. Changed goes out only when the flag
 * flips, so a run of edits is announced once until the flag is cleared.
 */
#include "ui/ModifiedState.h"

#include <QAbstractItemModel>

namespace quarix {

void ModifiedState::Watch(const QAbstractItemModel& model) {
    const auto modified = [this] { Set(true); };
    connect(&model, &QAbstractItemModel::dataChanged, this, modified);
    connect(&model, &QAbstractItemModel::rowsInserted, this, modified);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, modified);
    connect(&model, &QAbstractItemModel::rowsMoved, this, modified);
    connect(&model, &QAbstractItemModel::layoutChanged, this, modified);
    connect(&model, &QAbstractItemModel::modelReset, this, modified);
}

void ModifiedState::Set(bool modified) {
    if (modified_ == modified) {
        return;
    }
    // Stored before the signal, so a slot reading IsModified sees the new value.
    modified_ = modified;
    emit Changed();
}

} // namespace quarix
