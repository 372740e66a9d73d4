#pragma once

#include <QLineEdit>

class QToolButton;

namespace quarix {

// A line edit with a "..." button inside its right edge. The button never takes the
// focus, so typing goes on in the line edit around it.
class EllipsisLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit EllipsisLineEdit(QWidget* parent = nullptr);

signals:
    void EllipsisClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* button_;
};

} // namespace quarix
