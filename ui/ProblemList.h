#pragma once

#include "script/ProjectCheck.h"

#include <QString>
#include <QTableWidget>

#include <optional>
#include <vector>

namespace quarix {

// A list of problems, one row each: severity, where, and what is wrong, the last
// wrapped to the list's width. Choosing a row that has a place (double-click or Enter;
// also a single click when asked) reports the place.
class ProblemList : public QTableWidget {
    Q_OBJECT

public:
    enum Column { SeverityColumn = 0, PlaceColumn = 1, MessageColumn = 2 };

    explicit ProblemList(QWidget* parent = nullptr);

    // A single click chooses a row too.
    void ChooseOnClick(bool onClick) { chooseOnClick_ = onClick; }

    void ShowProblems(const std::vector<Problem>& problems);
    // Adds a row at the top; `where` names the place, or what stands for it.
    void AddFirst(Severity severity, const std::optional<ProblemPlace>& place, const QString& where,
                  const QString& message);

    // How a place reads in the list: the label, "Row 3: <path>", or "File list".
    static QString PlaceText(const ProblemPlace& place);

signals:
    void PlaceChosen(const ProblemPlace& place);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillRow(int row, Severity severity, const std::optional<ProblemPlace>& place,
                 const QString& where, const QString& message);
    void FitRowsToText();
    void Choose(QTableWidgetItem* item);

    std::vector<std::optional<ProblemPlace>> places_; // by the index each row carries
    bool chooseOnClick_ = false;
};

} // namespace quarix
