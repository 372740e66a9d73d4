#include "ui/ProblemList.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace quarix {

namespace {

// Only the rows in view are fitted to their wrapped text, as they come into view:
// measuring every row would make a list of many thousand rows slow. Before the list
// has its size, the first rows; and always a few beyond the last one in view, which
// move up as the rows in view grow.
constexpr int kRowsFittedFirst = 30;
constexpr int kRowsFittedBeyond = 10;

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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ProblemList::FitRowsToText);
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
    if (fitting_) {
        return; // the rows' new heights move the scroll bar
    }
    fitting_ = true;
    const int count = model_->rowCount();
    const int first = std::max(rowAt(0), 0);
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) {
        last = first + kRowsFittedFirst - 1;
    }
    last = std::min(count - 1, last + kRowsFittedBeyond);
    for (int row = first; row <= last; ++row) {
        resizeRowToContents(row);
    }
    fitting_ = false;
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
