#include "ui/DesktopLauncher.h"

#include "ui/CompileWindow.h"

#include <QDesktopServices>
#include <QWidget>

namespace quarix {

DesktopLauncher::DesktopLauncher(QWidget* owner) : owner_(owner) {}

bool DesktopLauncher::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopLauncher::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void DesktopLauncher::StartCompiler(const QString& nsisDir, const QString& scriptPath) {
    // makensisw on Windows, the compile window elsewhere; either way the script path is
    // one argument of its own and no shell sees it.
    StartNsisCompiler(nsisDir, scriptPath, owner_);
}

} // namespace quarix
