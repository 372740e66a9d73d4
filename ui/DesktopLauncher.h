#pragma once

#include "ui/Launcher.h"

class QWidget;

namespace quarix {

// The desktop's own ways of opening things: the associated program for a document,
// the browser or mail program for a link, and the NSIS compiler.
class DesktopLauncher : public Launcher {
public:
    explicit DesktopLauncher(QWidget* owner);

    bool OpenDocument(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    void StartCompiler(const QString& nsisDir, const QString& scriptPath) override;

private:
    QWidget* owner_;
};

} // namespace quarix
