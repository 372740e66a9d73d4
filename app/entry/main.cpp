#include "ui/AboutDialog.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>

#include <cstring>
#include <exception>
#include <new>

namespace {

// Names the program and reads its options; help, version and a wrong option end the
// program here. The application title is also the caption of the error box. It is not
// set as the display name, which some desktops would append to the window title.
void ReadCommandLine(QCoreApplication& app, QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(quarix::kApplicationTitle);
    QCoreApplication::setApplicationVersion(QUARIX_VERSION);
    parser.setApplicationDescription("Writes NSIS installer scripts and compiles them.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("file", "An NSIS script to open, as File > Open does.", "[file]");
    parser.process(app);
}

// --help and --version only print text, so they must work where no display is, as on a
// build machine; the window's application would stop there for want of a screen.
bool AsksOnlyForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        QCommandLineParser parser;
        ReadCommandLine(textOnly, parser);
        return 0;
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    ReadCommandLine(app, parser);
    try {
        // Start-up reads its configuration beside the resolved executable.
        const QString executable =
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        quarix::MainWindow window(executable);
        // Made once, on the first "About", and then kept hidden between showings; the
        // window owns it.
        window.SetAboutBoxMaker([&window, executable] {
            return new quarix::AboutDialog(executable, nullptr, &window);
        });
        CentreOnScreen(window);
        window.show();
        if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
            // Absolute, so the title and later saves name the file wherever Quarix runs.
            window.OpenFile(QFileInfo(files.first()).absoluteFilePath());
        }
        QApplication::exec();
    } catch (const std::bad_alloc&) {
        quarix::ShowApplicationError(nullptr, quarix::ErrorBoxText("Out of memory"));
    } catch (const std::exception& error) {
        quarix::ShowApplicationError(nullptr, quarix::ErrorBoxText(error.what()));
    } catch (...) {
        quarix::ShowApplicationError(nullptr, quarix::ErrorBoxText(""));
    }
    return 0;
}
