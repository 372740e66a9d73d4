#pragma once

#include <QTableView>

namespace quarix {

// The setup grid's view. Commands that read the project first take over the text of
// a value editor that is still open, so a value typed just before Ctrl+S or F9 counts.
class SetupGridView : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

    void CommitPendingEdit();
};

} // namespace quarix
