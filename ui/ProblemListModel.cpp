/*
 * Presents two lists as one table: the rows from AddFirst come first, newest on top, and the
 * problems of the last ShowProblems follow. Text, SeverityAt and PlaceAt each turn a view row into
 * an entry of one list or the other by the same rule, so they have to change together. The view
 * calls data, which checks the index and answers from the first two.
 */
#include "ui/ProblemListModel.h"

#include "ui/LocalText.h"

#include <QApplication>
#include <QStyle>

namespace quarix {

ProblemListModel::ProblemListModel(QObject* parent)
    : QAbstractTableModel(parent),
      errorIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      warningIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {}

int ProblemListModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows; the table's own rows hang under the
    // invalid index.
    return parent.isValid() ? 0 : static_cast<int>(added_.size() + problems_.size());
}

int ProblemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ProblemListModel::PlaceText(const ProblemPlace& place) {
    if (place.kind == ProblemPlace::Kind::Setup) {
        return FromLocalBytes(place.label);
    }
    if (place.row == ProblemPlace::kWholeList) {
        return QStringLiteral("File list");
    }
    // Rows are counted from 0 inside and from 1 on screen. The path goes in last, so a "%1" within
    // it is not taken for a placeholder.
    return QStringLiteral("Row %1: %2").arg(place.row + 1).arg(FromLocalBytes(place.path));
}

// With two added rows, row 0 is added_[1], row 1 is added_[0] and row 2 is problems_[0]. The row
// is not checked here: the callers make sure it lies within rowCount.
Severity ProblemListModel::SeverityAt(int row) const {
    const auto index = static_cast<size_t>(row);
    return index < added_.size() ? added_[added_.size() - 1 - index].severity
                                 : problems_[index - added_.size()].severity;
}

std::optional<ProblemPlace> ProblemListModel::PlaceAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return std::nullopt;
    }
    const auto index = static_cast<size_t>(row);
    return index < added_.size() ? added_[added_.size() - 1 - index].place
                                 : problems_[index - added_.size()].place;
}

QString ProblemListModel::Text(int row, Column column) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    if (column == SeverityColumn) {
        return SeverityAt(row) == Severity::Error ? QStringLiteral("Error")
                                                  : QStringLiteral("Warning");
    }
    const auto index = static_cast<size_t>(row);
    if (index < added_.size()) {
        const AddedRow& added = added_[added_.size() - 1 - index];
        return column == PlaceColumn ? added.where : added.message;
    }
    const Problem& problem = problems_[index - added_.size()];
    return column == PlaceColumn ? PlaceText(problem.place) : FromLocalBytes(problem.message);
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Text(index.row(), column);
    case Qt::DecorationRole:
        if (column == SeverityColumn) {
            return SeverityAt(index.row()) == Severity::Error ? errorIcon_ : warningIcon_;
        }
        return {};
    default:
        return {};
    }
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case SeverityColumn:
        return QStringLiteral("Severity");
    case PlaceColumn:
        return QStringLiteral("Where");
    case MessageColumn:
        return QStringLiteral("Problem");
    default:
        return {};
    }
}

Qt::ItemFlags ProblemListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void ProblemListModel::ShowProblems(std::vector<Problem> problems) {
    beginResetModel();
    // Added rows go with the old problems, and both lists change inside the reset, so a view does
    // not read a half replaced table.
    added_.clear();
    problems_ = std::move(problems);
    endResetModel();
}

void ProblemListModel::AddFirst(Severity severity, const std::optional<ProblemPlace>& place,
                                const QString& where, const QString& message) {
    // The row is announced at the top although the entry goes to the back: reading added_
    // backwards makes the newest entry row 0, and the earlier entries keep their positions in the
    // vector.
    beginInsertRows({}, 0, 0);
    added_.push_back({severity, place, where, message});
    endInsertRows();
}

} // namespace quarix
