#include "ui/SetupRowsModel.h"

#include "model/SingleLineText.h"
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
    if (rows_.ValueAt(static_cast<size_t>(index.row())) == text) {
        return true;
    }
    rows_.SetValueAt(static_cast<size_t>(index.row()), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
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
    if (existing >= 0) {
        const int row = static_cast<int>(existing);
        rows_.SetValueAt(static_cast<size_t>(row), value);
        const QModelIndex cell = index(row, Value);
        emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
        return;
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows_.Write(label, value);
    endInsertRows();
}

void SetupRowsModel::ResetWith(const std::function<void()>& change) {
    beginResetModel();
    struct EndReset {
        SetupRowsModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    change();
}

} // namespace quarix
