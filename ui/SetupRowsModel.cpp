/*
 * Serves setup rows owned elsewhere as a table and turns edits into steps that can be undone. Grid
 * edits and writes by label are first flattened to one line, then recorded as two closures, one
 * that writes the new text and one that puts the old text back. A step on one cell ends in
 * dataChanged, while a step that may add or drop rows swaps the whole set inside a model reset.
 */
#include "ui/SetupRowsModel.h"

#include "model/SingleLineText.h"
#include "ui/ChangeCommand.h"
#include "ui/LocalText.h"

namespace quarix {

SetupRowsModel::SetupRowsModel(SetupRows& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

int SetupRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.Count());
}

int SetupRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant SetupRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    const auto row = static_cast<size_t>(index.row());
    return FromLocalBytes(index.column() == Key ? rows_.LabelAt(row) : rows_.ValueAt(row));
}

bool SetupRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        index.column() != Value || role != Qt::EditRole) {
        return false;
    }
    const QByteArray bytes = value.toString().toLocal8Bit();
    const std::string text =
        SingleLineText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    RecordValue(index.row(), text);
    return true;
}

void SetupRowsModel::RecordValue(int row, const std::string& text) {
    // The old text is copied before anything is recorded, because the undo closure needs it. Equal
    // text records no step, so an editor closed without a change leaves no trace.
    const std::string old = rows_.ValueAt(static_cast<size_t>(row));
    if (old == text) {
        return;
    }
    // The closures hold the row number and their own copies of the text, so they stay valid after
    // this call returns. They also hold this model, which must outlive them.
    RecordChange(
        undoStack_, "Change " + FromLocalBytes(rows_.LabelAt(static_cast<size_t>(row))),
        [this, row, text] { WriteValue(row, text); }, [this, row, old] { WriteValue(row, old); });
}

void SetupRowsModel::WriteValue(int row, const std::string& value) {
    rows_.SetValueAt(static_cast<size_t>(row), value);
    const QModelIndex cell = index(row, Value);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void SetupRowsModel::ReplaceRows(const SetupRows& rows) {
    ResetWith([&] { rows_ = rows; });
}

void SetupRowsModel::ChangeAll(const QString& text, const std::function<void(SetupRows&)>& change) {
    // The rows are few: the step keeps them whole, before and after.
    SetupRows after = rows_;
    // The change runs on the copy, so rows_ still has the earlier state when the undo closure
    // captures it below.
    change(after);
    RecordChange(
        undoStack_, text, [this, after] { ReplaceRows(after); },
        [this, before = rows_] { ReplaceRows(before); });
}

QVariant SetupRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    if (section == Key) {
        return QStringLiteral("Key");
    }
    return section == Value ? QVariant(QStringLiteral("Value")) : QVariant();
}

Qt::ItemFlags SetupRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags common =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == Value ? common | Qt::ItemIsEditable : common;
}

void SetupRowsModel::WriteByLabel(std::string_view label, std::string_view text) {
    const std::string value = SingleLineText(text);
    const long long existing = rows_.IndexOf(label);
    // A known label needs only a one-cell step. A new one alters the row count, which dataChanged
    // cannot tell the views, so it goes through ChangeAll and its reset.
    if (existing >= 0) {
        RecordValue(static_cast<int>(existing), value);
        return;
    }
    ChangeAll("Change " + FromLocalBytes(std::string(label)),
              [&](SetupRows& rows) { rows.Write(label, value); });
}

void SetupRowsModel::ResetWith(const std::function<void()>& change) {
    beginResetModel();
    // The destructor ends the reset even when the change throws; otherwise the views would stay
    // stuck in a reset that never finishes.
    struct EndReset {
        SetupRowsModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    change();
}

} // namespace quarix
