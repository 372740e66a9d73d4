#pragma once

#include "script/ProjectCheck.h"
#include "ui/ProblemListModel.h"

#include <QString>
#include <QTableView>

#include <optional>
#include <vector>

namespace quarix {

// A list of problems, one row each: severity, where, and what is wrong, the last
// wrapped to the list's width. Choosing a row that has a place (double-click or Enter;
// also a single click when asked) reports the place.
class ProblemList : public QTableView {
    Q_OBJECT

public:
    using Column = ProblemListModel::Column;
    static constexpr Column SeverityColumn = ProblemListModel::SeverityColumn;
    static constexpr Column PlaceColumn = ProblemListModel::PlaceColumn;
    static constexpr Column MessageColumn = ProblemListModel::MessageColumn;

    explicit ProblemList(QWidget* parent = nullptr);

    // A single click chooses a row too.
    void ChooseOnClick(bool onClick) { chooseOnClick_ = onClick; }

    void ShowProblems(std::vector<Problem> problems);
    // Adds a row at the top; `where` names the place, or what stands for it.
    void AddFirst(Severity severity, const std::optional<ProblemPlace>& place, const QString& where,
                  const QString& message);

    int RowCount() const { return model_->rowCount(); }
    QString Text(int row, Column column) const { return model_->Text(row, column); }
    // Where a row's cell is shown, in the viewport.
    QRect CellRect(int row, Column column) const { return visualRect(model_->index(row, column)); }

signals:
    void PlaceChosen(const ProblemPlace& place);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitRowsToText();
    void Choose(const QModelIndex& index);

    ProblemListModel* model_ = nullptr;
    bool chooseOnClick_ = false;
    bool fitting_ = false;
};

} // namespace quarix
