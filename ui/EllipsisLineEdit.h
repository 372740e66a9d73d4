#pragma once

#include <QLineEdit>

class QToolButton;

namespace quarix {

// A line edit with a "..." button inside its right edge. The button never takes the
// focus, so typing goes on in the line edit around it; F4 or Alt+Down presses it.
class EllipsisLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit EllipsisLineEdit(QWidget* parent = nullptr);

signals:
    void EllipsisClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* button_;
};

} // namespace quarix
