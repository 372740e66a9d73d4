#pragma once

#include <QString>
#include <QUrl>

namespace quarix {

// What the main window and the About box start outside themselves. The program
// gives them the desktop's own; tests record the calls instead.
class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens a file with the program the desktop associates with it; false when
    // nothing could be started.
    virtual bool OpenDocument(const QString& path) = 0;
    // Opens a web page or a mailto: address.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts the NSIS compiler on the script and returns at once.
    virtual void StartCompiler(const QString& nsisDir, const QString& scriptPath) = 0;
};

} // namespace quarix
