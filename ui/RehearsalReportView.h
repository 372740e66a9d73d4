#pragma once

#include "rehearsal/RehearsalReport.h"

#include <QDialog>

class QStandardItemModel;
class QTreeView;

namespace quarix {

// A window showing one rehearsal's report as a tree, the faults first (see
// RehearsalReportModel.h), with a line on how it went above it.
class RehearsalReportView : public QDialog {
    Q_OBJECT

public:
    explicit RehearsalReportView(const RehearsalReport& report, QWidget* parent = nullptr);

    QStandardItemModel* Model() const { return model_; }
    QTreeView* Tree() const { return tree_; }

private:
    QTreeView* tree_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace quarix
