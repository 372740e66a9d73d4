#include "ui/DropFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quarix {

namespace {

QStringList LocalPaths(const QMimeData* mime) {
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
        }
    }
    return paths;
}

} // namespace

DropFiles::DropFiles(QWidget* window) : QObject(window), window_(window) {
    setObjectName("StDropFiles1");
    // Qt hands a drag only to a widget that accepts drops, or to its nearest ancestor
    // that does; the window accepting them makes every part of it a target.
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

DropFiles::~DropFiles() {
    qApp->removeEventFilter(this);
}

bool DropFiles::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = LocalPaths(drop->mimeData());
    if (paths.isEmpty()) {
        return false;
    }
    if (paused_) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        emit FilesDropped(paths);
    }
    return true;
}

} // namespace quarix
