#pragma once

#include "script/ProjectCheck.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace quarix {

class ProblemList;

// Action > Check Project: what the project check finds, without compiling. The window
// stays open beside the main window; double-clicking a problem selects its row there.
// When a folder added whole holds new files, it offers to add them.
class CheckProjectDialog : public QDialog {
    Q_OBJECT

public:
    explicit CheckProjectDialog(QWidget* parent = nullptr);

    void ShowProblems(std::vector<Problem> problems);

signals:
    void PlaceChosen(const ProblemPlace& place);
    // The user asked to add the new files the check found (Action > Add New Files).
    void AddNewFilesChosen();

private:
    QLabel* summary_ = nullptr;
    ProblemList* list_ = nullptr;
    QPushButton* addNewFiles_ = nullptr;
};

} // namespace quarix
