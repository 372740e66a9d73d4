// The yardstick of the start-up benchmark: an empty main window of Quarix's size, with
// nothing else made before it shows.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    window.resize(731, 517);
    window.show();
    return QApplication::exec();
}
