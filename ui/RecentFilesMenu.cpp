#include "ui/RecentFilesMenu.h"

#include "ui/UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quarix {

namespace {

const QString kRecentFilesKey = QStringLiteral("RecentFiles");

// One spelling per file, so the same file is listed once.
QString Normalised(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(QStringLiteral("Open &Recent"), parent) {
    setObjectName(QStringLiteral("OpenRecent"));
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::Rebuild);
    Rebuild();
}

QStringList RecentFilesMenu::Files() const {
    QStringList files = UserSettings().value(kRecentFilesKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, kMostFiles);
}

void RecentFilesMenu::Add(const QString& path) {
    const QString file = Normalised(path);
    QStringList files = Files();
    files.removeAll(file);
    files.prepend(file);
    Store(files.mid(0, kMostFiles));
}

void RecentFilesMenu::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(Normalised(path));
    Store(files);
}

void RecentFilesMenu::Store(const QStringList& files) {
    UserSettings().setValue(kRecentFilesKey, files);
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    // An item may be the one whose signal is running right now: it goes later.
    for (QAction* item : actions()) {
        removeAction(item);
        item->deleteLater();
    }
    const QStringList files = Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // "&" would otherwise mark a mnemonic; the number is the item's own.
        QString caption = file;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        item->setData(file);
        connect(item, &QAction::triggered, this, [this, file] { emit FileChosen(file); });
    }
    menuAction()->setEnabled(!files.isEmpty());
}

} // namespace quarix
