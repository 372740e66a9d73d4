#pragma once

#include "script/ProjectCheck.h"

#include <QDialog>

#include <vector>

class QLabel;

namespace quarix {

class ProblemList;

// Action > Check Project: what the project check finds, without compiling. The window
// stays open beside the main window; double-clicking a problem selects its row there.
class CheckProjectDialog : public QDialog {
    Q_OBJECT

public:
    explicit CheckProjectDialog(QWidget* parent = nullptr);

    void ShowProblems(std::vector<Problem> problems);

signals:
    void PlaceChosen(const ProblemPlace& place);

private:
    QLabel* summary_ = nullptr;
    ProblemList* list_ = nullptr;
};

} // namespace quarix
