/*
 * Hands documents and links to the desktop and keeps track of compile windows. StartCompiler
 * remembers a window that StartNsisCompiler returns, and the two queries later ask the remembered
 * windows whether they are still running.
 */
#include "ui/DesktopLauncher.h"

#include "ui/CompileWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace quarix {

DesktopLauncher::DesktopLauncher(QWidget* owner) : owner_(owner) {}

bool DesktopLauncher::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopLauncher::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::RaiseRunningCompile(const QString& scriptPath) {
    // A closed window leaves a null pointer behind, and the loop below calls through the pointers
    // unchecked, so the nulls must go first.
    compileWindows_.removeAll(nullptr);
    // ScriptPath() is absolute, so a relative argument would not match without this.
    const QString script = QFileInfo(scriptPath).absoluteFilePath();
    for (const QPointer<CompileWindow>& window : compileWindows_) {
        if (window->IsRunning() && window->ScriptPath() == script) {
            window->show();
            window->raise();
            window->activateWindow();
            return true;
        }
    }
    return false;
}

bool DesktopLauncher::AnyCompileRunning() {
    compileWindows_.removeAll(nullptr);
    return std::any_of(compileWindows_.cbegin(), compileWindows_.cend(),
                       [](const QPointer<CompileWindow>& window) { return window->IsRunning(); });
}

void DesktopLauncher::StartCompiler(const CompileRequest& request) {
    // makensisw on Windows, the compile window elsewhere; either way the script path is
    // one argument of its own and no shell sees it.
    if (CompileWindow* window = StartNsisCompiler(request, owner_)) {
        compileWindows_.append(window);
    }
}

} // namespace quarix
