#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

namespace quarix {

// File > Open Recent: the scripts the project was lately opened from or saved to, most
// recent first, at most eight. The list lives in the user's settings, so it outlasts
// the program; it is read again whenever the menu opens, so windows started meanwhile
// add to one list.
class RecentFilesMenu : public QMenu {
    Q_OBJECT

public:
    static constexpr int kMostFiles = 8;

    explicit RecentFilesMenu(QWidget* parent = nullptr);

    QStringList Files() const;
    // Puts the path first, once.
    void Add(const QString& path);
    void Remove(const QString& path);

signals:
    // A recent file was chosen in the menu.
    void FileChosen(const QString& path);

private:
    void Store(const QStringList& files);
    void Rebuild();
};

} // namespace quarix
