#include "ui/TForm1.h"

#include "app/Startup.h"
#include "model/ClearAll.h"

namespace quarix {

TForm1::TForm1(const QString& executablePath, QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("QUARIX");
    resize(731, 517);
    FormCreate(executablePath);
}

void TForm1::FormCreate(const QString& executablePath) {
    startup_ = LoadStartupData(executablePath.toLocal8Bit().toStdString());
    scriptLines_.Clear();
    ClearAllExecute();
}

void TForm1::ClearAllExecute() {
    ClearAll(project_, startup_);
}

} // namespace quarix
