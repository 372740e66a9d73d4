#pragma once

#include "script/ProjectCheck.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace quarix {

// The rows of a problem list: severity, where, and what is wrong. The problems are kept
// as the check gives them and turned into text only for the rows a view asks for, so a
// list of a hundred thousand problems shows at once.
class ProblemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SeverityColumn = 0, PlaceColumn = 1, MessageColumn = 2, ColumnCount = 3 };

    explicit ProblemListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void ShowProblems(std::vector<Problem> problems);
    // A row at the top with texts of its own; `where` names the place, or what stands for it.
    void AddFirst(Severity severity, const std::optional<ProblemPlace>& place, const QString& where,
                  const QString& message);

    // The place of a row, when it has one.
    std::optional<ProblemPlace> PlaceAt(int row) const;
    QString Text(int row, Column column) const;

    // How a place reads in the list: the label, "Row 3: <path>", or "File list".
    static QString PlaceText(const ProblemPlace& place);

private:
    // A row with texts of its own (AddFirst).
    struct AddedRow {
        Severity severity;
        std::optional<ProblemPlace> place;
        QString where;
        QString message;
    };

    Severity SeverityAt(int row) const;

    std::vector<AddedRow> added_; // newest last, shown first
    std::vector<Problem> problems_;
    QIcon errorIcon_;
    QIcon warningIcon_;
};

} // namespace quarix
