#include "ui/TForm1.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quarix");
    QApplication::setApplicationDisplayName("Quarix");
    try {
        // Start-up reads its configuration beside the resolved executable.
        const QString executable =
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        quarix::TForm1 form1(executable);
        form1.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Quarix", QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, "Quarix", QString());
    }
    return 0;
}
