#include "ui/ProblemList.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

namespace quarix {

namespace {

constexpr int kPlaceIndexRole = Qt::UserRole;

QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

ProblemList::ProblemList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("ProblemList"));
    setColumnCount(3);
    setHeaderLabels(
        {QStringLiteral("Severity"), QStringLiteral("Where"), QStringLiteral("Problem")});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setUniformRowHeights(false);
    header()->setStretchLastSection(true);
    header()->resizeSection(SeverityColumn, 90);
    header()->resizeSection(PlaceColumn, 220);
    connect(this, &QTreeWidget::itemActivated, this, &ProblemList::Choose);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (chooseOnClick_) {
            Choose(item);
        }
    });
}

QString ProblemList::PlaceText(const ProblemPlace& place) {
    if (place.kind == ProblemPlace::Kind::Setup) {
        return FromBytes(place.label);
    }
    if (place.row == ProblemPlace::kWholeList) {
        return QStringLiteral("File list");
    }
    return QStringLiteral("Row %1: %2").arg(place.row + 1).arg(FromBytes(place.path));
}

void ProblemList::ShowProblems(const std::vector<Problem>& problems) {
    clear();
    places_.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(problems.size()));
    for (const Problem& problem : problems) {
        items.append(MakeItem(problem.severity, problem.place, PlaceText(problem.place),
                              FromBytes(problem.message)));
    }
    addTopLevelItems(items);
}

void ProblemList::AddFirst(Severity severity, const std::optional<ProblemPlace>& place,
                           const QString& where, const QString& message) {
    insertTopLevelItem(0, MakeItem(severity, place, where, message));
}

QTreeWidgetItem* ProblemList::MakeItem(Severity severity, const std::optional<ProblemPlace>& place,
                                       const QString& where, const QString& message) {
    auto* item = new QTreeWidgetItem;
    const bool error = severity == Severity::Error;
    item->setIcon(SeverityColumn,
                  QApplication::style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                            : QStyle::SP_MessageBoxWarning));
    item->setText(SeverityColumn, error ? QStringLiteral("Error") : QStringLiteral("Warning"));
    item->setText(PlaceColumn, where);
    item->setToolTip(PlaceColumn, where);
    item->setText(MessageColumn, message);
    item->setToolTip(MessageColumn, message);
    item->setData(SeverityColumn, kPlaceIndexRole, static_cast<qulonglong>(places_.size()));
    places_.push_back(place);
    return item;
}

void ProblemList::Choose(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const auto index =
        static_cast<size_t>(item->data(SeverityColumn, kPlaceIndexRole).toULongLong());
    if (index < places_.size() && places_[index].has_value()) {
        emit PlaceChosen(*places_[index]);
    }
}

} // namespace quarix
