#include "ui/DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>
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
    // The script path is one argument of its own, never passed through a shell, so
    // blanks or compiler options inside it cannot change what the compiler does.
#ifdef _WIN32
    QProcess::startDetached(nsisDir + "\\makensisw.exe", {scriptPath});
#else
    QProcess::startDetached(nsisDir + "/makensis", {scriptPath});
#endif
    (void)owner_;
}

} // namespace quarix
