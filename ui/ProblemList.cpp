#include "ui/ProblemList.h"
#include "ui/LocalText.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace quarix {

namespace {

constexpr int kPlaceIndexRole = Qt::UserRole;
// Rows beyond these stay one line high (the whole text is in their tooltip): measuring
// the wrapped text of every row would make a list of many thousand rows slow.
constexpr int kRowsFitted = 300;

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

ProblemList::ProblemList(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("ProblemList"));
    setAccessibleName(QStringLiteral("Problems"));
    // Tab leaves the list; the arrow keys move within it.
    setTabKeyNavigation(false);
    setColumnCount(3);
    setHorizontalHeaderLabels(
        {QStringLiteral("Severity"), QStringLiteral("Where"), QStringLiteral("Problem")});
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
    connect(this, &QTableWidget::itemActivated, this, &ProblemList::Choose);
    connect(this, &QTableWidget::itemClicked, this, [this](QTableWidgetItem* item) {
        if (chooseOnClick_) {
            Choose(item);
        }
    });
}

QString ProblemList::PlaceText(const ProblemPlace& place) {
    if (place.kind == ProblemPlace::Kind::Setup) {
        return FromLocalBytes(place.label);
    }
    if (place.row == ProblemPlace::kWholeList) {
        return QStringLiteral("File list");
    }
    return QStringLiteral("Row %1: %2").arg(place.row + 1).arg(FromLocalBytes(place.path));
}

void ProblemList::ShowProblems(const std::vector<Problem>& problems) {
    clearContents();
    places_.clear();
    setRowCount(static_cast<int>(problems.size()));
    for (size_t index = 0; index < problems.size(); ++index) {
        const Problem& problem = problems[index];
        FillRow(static_cast<int>(index), problem.severity, problem.place, PlaceText(problem.place),
                FromLocalBytes(problem.message));
    }
    FitRowsToText();
}

void ProblemList::AddFirst(Severity severity, const std::optional<ProblemPlace>& place,
                           const QString& where, const QString& message) {
    insertRow(0);
    FillRow(0, severity, place, where, message);
    FitRowsToText();
}

void ProblemList::FillRow(int row, Severity severity, const std::optional<ProblemPlace>& place,
                          const QString& where, const QString& message) {
    const bool error = severity == Severity::Error;
    QTableWidgetItem* severityItem =
        ReadOnlyItem(error ? QStringLiteral("Error") : QStringLiteral("Warning"));
    severityItem->setIcon(QApplication::style()->standardIcon(
        error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
    severityItem->setData(kPlaceIndexRole, static_cast<qulonglong>(places_.size()));
    places_.push_back(place);
    setItem(row, SeverityColumn, severityItem);
    setItem(row, PlaceColumn, ReadOnlyItem(where));
    setItem(row, MessageColumn, ReadOnlyItem(message));
}

void ProblemList::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    // A scroll bar that comes or goes changes the width the messages wrap in.
    FitRowsToText();
}

void ProblemList::FitRowsToText() {
    for (int row = 0; row < std::min(rowCount(), kRowsFitted); ++row) {
        resizeRowToContents(row);
    }
}

void ProblemList::Choose(QTableWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const QTableWidgetItem* severityItem = this->item(item->row(), SeverityColumn);
    const auto index = static_cast<size_t>(severityItem->data(kPlaceIndexRole).toULongLong());
    if (index < places_.size() && places_[index].has_value()) {
        emit PlaceChosen(*places_[index]);
    }
}

} // namespace quarix
