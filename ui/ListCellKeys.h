#pragma once

#include <QObject>

class QAbstractItemView;

namespace quarix {

// Spreadsheet keys for a list that selects whole rows. Left and Right move the current
// cell between columns and keep the selection (the view itself would only scroll), so
// the keyboard reaches each cell. Space on a check-box cell asks for the flag of its
// column to change on every selected row, as a spreadsheet toggles a selected range;
// Space elsewhere keeps its usual meaning.
class ListCellKeys : public QObject {
    Q_OBJECT

public:
    // Watches the view's keys; the view owns the watcher.
    explicit ListCellKeys(QAbstractItemView& view);

signals:
    // The current cell, a check box, was toggled by Space: the column and the state it
    // asks for (the opposite of the current cell's).
    void Toggled(int column, bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& view_;
};

} // namespace quarix
