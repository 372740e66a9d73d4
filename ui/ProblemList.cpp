#include "ui/ProblemList.h"

#include <QHeaderView>

#include <algorithm>

namespace quarix {

namespace {

// Rows beyond these stay one line high (the whole text is in their tooltip): measuring
// the wrapped text of every row would make a list of many thousand rows slow.
constexpr int kRowsFitted = 300;

} // namespace

ProblemList::ProblemList(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("ProblemList"));
    setAccessibleName(QStringLiteral("Problems"));
    model_ = new ProblemListModel(this);
    setModel(model_);
    // Tab leaves the list; the arrow keys move within it.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->resizeSection(SeverityColumn, 90);
    horizontalHeader()->resizeSection(PlaceColumn, 220);
    // The wrapped messages take as many lines as the width leaves them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ProblemList::FitRowsToText);
    connect(this, &QTableView::activated, this, &ProblemList::Choose);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (chooseOnClick_) {
            Choose(index);
        }
    });
}

void ProblemList::ShowProblems(std::vector<Problem> problems) {
    model_->ShowProblems(std::move(problems));
    FitRowsToText();
}

void ProblemList::AddFirst(Severity severity, const std::optional<ProblemPlace>& place,
                           const QString& where, const QString& message) {
    model_->AddFirst(severity, place, where, message);
    FitRowsToText();
}

void ProblemList::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // A scroll bar that comes or goes changes the width the messages wrap in.
    FitRowsToText();
}

void ProblemList::FitRowsToText() {
    for (int row = 0; row < std::min(model_->rowCount(), kRowsFitted); ++row) {
        resizeRowToContents(row);
    }
}

void ProblemList::Choose(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    if (const std::optional<ProblemPlace> place = model_->PlaceAt(index.row())) {
        emit PlaceChosen(*place);
    }
}

} // namespace quarix
