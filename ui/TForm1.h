#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"

#include <QMainWindow>
#include <QString>

namespace quarix {

// The main window.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // executablePath: the running program's file; start-up reads the configuration
    // files beside it.
    explicit TForm1(const QString& executablePath, QWidget* parent = nullptr);

    const StartupData& Startup() const { return startup_; }
    const Project& CurrentProject() const { return project_; }

private:
    void FormCreate(const QString& executablePath);
    void ClearAllExecute();

    StartupData startup_;
    Project project_;
    ScriptLines scriptLines_;
};

} // namespace quarix
