/*
 * Keeps a button at the right edge of a line edit and lets its click and its keys raise the same
 * signal. Each resize places the button again and reserves its width in the text margins.
 */
#include "ui/EllipsisLineEdit.h"

#include <QKeyEvent>
#include <QToolButton>

namespace quarix {

EllipsisLineEdit::EllipsisLineEdit(QWidget* parent)
    : QLineEdit(parent), button_(new QToolButton(this)) {
    button_->setObjectName("EllipsisButton");
    button_->setText("...");
    button_->setToolTip("Choose a file (F4)");
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QToolButton::clicked, this, &EllipsisLineEdit::EllipsisClicked);
}

void EllipsisLineEdit::keyPressEvent(QKeyEvent* event) {
    // The button never takes the focus, so the keyboard reaches it as a combo box's
    // list is reached: F4 or Alt+Down.
    const bool open = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                      (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (open) {
        event->accept();
        emit EllipsisClicked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EllipsisLineEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height();
    // At least square: at height 24, a hint of 18 gives width 24 and a hint of 30 gives 30.
    const int width = std::max(side, button_->sizeHint().width());
    button_->setGeometry(this->width() - width, 0, width, side);
    // Without this margin, long text would run underneath the button.
    setTextMargins(0, 0, width, 0);
}

} // namespace quarix
