#pragma once

#include "ui/Launcher.h"

#include <QList>
#include <QPointer>

class QWidget;

namespace quarix {

class CompileWindow;

// The desktop's own ways of opening things: the associated program for a document,
// the browser or mail program for a link, and the NSIS compiler.
class DesktopLauncher : public Launcher {
public:
    explicit DesktopLauncher(QWidget* owner);

    bool OpenDocument(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    bool RaiseRunningCompile(const QString& scriptPath) override;
    bool AnyCompileRunning() override;
    void StartCompiler(const CompileRequest& request) override;

private:
    QWidget* owner_;
    QList<QPointer<CompileWindow>> compileWindows_; // closed ones become null
};

} // namespace quarix
