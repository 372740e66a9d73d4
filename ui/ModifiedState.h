#pragma once

#include <QObject>

class QAbstractItemModel;

namespace quarix {

// Whether the project holds changes that its file does not. Every change a watched
// model announces (a value, rows added or removed, a flag, a new order, a reset) sets
// it, so an edit counts without its handler having to say so; the file commands
// clear it once the project and a file agree again.
class ModifiedState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void Watch(const QAbstractItemModel& model);

    bool IsModified() const { return modified_; }
    void Set(bool modified);

signals:
    void Changed();

private:
    bool modified_ = false;
};

} // namespace quarix
