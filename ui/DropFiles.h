#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace quarix {

// Lets local files be dropped from the desktop anywhere on one window: on the grid,
// the list, an open editor or the panels. It watches the application's drag events,
// so child widgets cannot swallow a drop of files; other drags (text) pass on.
class DropFiles : public QObject {
    Q_OBJECT

public:
    explicit DropFiles(QWidget* window);
    ~DropFiles() override;

    // While paused, a drag of files is refused (the desktop shows that it cannot drop),
    // rather than taken and lost.
    void SetPaused(bool paused) { paused_ = paused; }

signals:
    // Once per drop: the full paths in the order the drop gives them.
    void FilesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool paused_ = false;
};

} // namespace quarix
