#pragma once

#include "script/ProjectCheck.h"

#include <QString>
#include <QTreeWidget>

#include <optional>
#include <vector>

namespace quarix {

// A list of problems: severity, where, and what is wrong. Choosing an entry that has a
// place (double-click or Enter; also a single click when asked) reports the place.
class ProblemList : public QTreeWidget {
    Q_OBJECT

public:
    enum Column { SeverityColumn = 0, PlaceColumn = 1, MessageColumn = 2 };

    explicit ProblemList(QWidget* parent = nullptr);

    // A single click chooses an entry too.
    void ChooseOnClick(bool onClick) { chooseOnClick_ = onClick; }

    void ShowProblems(const std::vector<Problem>& problems);
    // Adds an entry at the top; `where` names the place, or what stands for it.
    void AddFirst(Severity severity, const std::optional<ProblemPlace>& place, const QString& where,
                  const QString& message);

    // How a place reads in the list: the label, "Row 3: <path>", or "File list".
    static QString PlaceText(const ProblemPlace& place);

signals:
    void PlaceChosen(const ProblemPlace& place);

private:
    QTreeWidgetItem* MakeItem(Severity severity, const std::optional<ProblemPlace>& place,
                              const QString& where, const QString& message);
    void Choose(QTreeWidgetItem* item);

    std::vector<std::optional<ProblemPlace>> places_; // by the index each item carries
    bool chooseOnClick_ = false;
};

} // namespace quarix
