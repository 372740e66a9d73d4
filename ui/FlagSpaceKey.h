#pragma once

#include <QObject>

class QAbstractItemView;

namespace quarix {

// Space on a check-box cell of a list: instead of the view's own toggle of that one
// cell, it asks for the flag of the cell's column to change on every selected row, as
// a spreadsheet toggles a selected range. Space elsewhere keeps its usual meaning.
class FlagSpaceKey : public QObject {
    Q_OBJECT

public:
    // Watches the view's keys; the view owns the watcher.
    explicit FlagSpaceKey(QAbstractItemView& view);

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
