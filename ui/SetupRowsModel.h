#pragma once

#include "model/SetupRows.h"

#include <QAbstractTableModel>

class QUndoStack;

#include <functional>
#include <string_view>

namespace quarix {

// Shows the setup rows as a two-column table, "Key" (the label, read-only) and
// "Value" (edited in place). The rows stay in the project; writes go through here so
// that the grid and any open editor follow. A value written here is kept on one line:
// CR, LF and NUL become blanks, since values reach the script as they stand.
class SetupRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Key = 0, Value = 1 };

    explicit SetupRowsModel(SetupRows& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const SetupRows::Aid& AidAt(int row) const { return rows_.AidAt(static_cast<size_t>(row)); }

    // Where changes are recorded for undo; none by default.
    void SetUndoStack(QUndoStack* stack) { undoStack_ = stack; }

    // Writes a value by label (letter case ignored); a label no row has is appended.
    void WriteByLabel(std::string_view label, std::string_view value);

    // Runs a change of the whole project (reset, import) and shows the result.
    void ResetWith(const std::function<void()>& change);

    // Runs a change of many rows as one undoable step named `text`.
    void ChangeAll(const QString& text, const std::function<void(SetupRows&)>& change);

private:
    void RecordValue(int row, const std::string& value);
    void WriteValue(int row, const std::string& value);
    void ReplaceRows(const SetupRows& rows);

    SetupRows& rows_;
    QUndoStack* undoStack_ = nullptr;
};

} // namespace quarix
