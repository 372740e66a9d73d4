/*
 * Builds a dialog from a report in one go: a bold summary line, a tree over a model filled once,
 * and a Close button. The constructor does all the work and keeps no reference to the report, so
 * the window stays as it was filled.
 */
#include "ui/RehearsalReportView.h"

#include "ui/LocalText.h"
#include "ui/RehearsalReportModel.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarix {

// The order matters: the model is filled before the tree takes it, and the column widths and the
// opening of rows need a tree that already has its columns and rows.
RehearsalReportView::RehearsalReportView(const RehearsalReport& report, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RehearsalReport"));
    setWindowTitle(QStringLiteral("Rehearsal of %1")
                       .arg(QFileInfo(FromLocalBytes(report.installer)).fileName()));
    resize(900, 560);

    auto* summary = new QLabel(RehearsalSummary(report), this);
    summary->setObjectName(QStringLiteral("RehearsalSummary"));
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = summary->font();
    bold.setBold(true);
    summary->setFont(bold);

    // Owned by the dialog, as is the tree, so the pointers handed out by Model and Tree are valid
    // only while the dialog lives.
    model_ = new QStandardItemModel(this);
    FillRehearsalReportModel(report, palette(), *model_);

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("RehearsalTree"));
    tree_->setAccessibleName(QStringLiteral("Rehearsal report"));
    tree_->setAccessibleDescription(
        QStringLiteral("The faults first, then each step with what it changed, what the "
                       "install left and what remains after the uninstall"));
    tree_->setModel(model_);
    tree_->setUniformRowHeights(true); // fast with thousands of files
    tree_->setAlternatingRowColors(true);
    tree_->setTextElideMode(Qt::ElideMiddle); // a long path keeps its file name
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(kWhatColumn, 480);
    tree_->setColumnWidth(kMarkColumn, 130);
    // The faults open at once, and what each step did one level down.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex top = model_->index(row, 0);
        tree_->expand(top);
        for (int child = 0; child < model_->rowCount(top); ++child) {
            const QModelIndex below = model_->index(child, 0, top);
            // An item without the role reads as 0, which matches neither value because the enum
            // starts at 1, so it stays closed.
            const auto opening =
                static_cast<RehearsalOpening>(below.data(kRehearsalOpeningRole).toInt());
            if (opening == RehearsalOpening::Whole) {
                tree_->expandRecursively(below);
            } else if (opening == RehearsalOpening::OneLevel) {
                // Opens the heading to show its groups, which stay closed with their counts.
                tree_->expand(below);
            }
        }
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so pressing it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    // The stretch gives the tree all the spare height when the window grows.
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);
}

} // namespace quarix
