/*
 * Looks for the guide below the program's folder, and otherwise composes the installed path
 * without checking it.
 */
#include "ui/Handbook.h"

#include <QDir>
#include <QFileInfo>

namespace quarix {

QString HandbookPath(const QString& programDir) {
    const QDir dir(programDir);
    const QString beside = dir.filePath(QStringLiteral("docs/guide.html"));
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    // cleanPath folds the ".." away: /usr/bin gives /usr/share/doc/quarix/guide.html.
    return QDir::cleanPath(dir.filePath(QStringLiteral("../share/doc/quarix/guide.html")));
}

} // namespace quarix
