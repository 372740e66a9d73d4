#include "ui/EllipsisLineEdit.h"

#include <QToolButton>

namespace quarix {

EllipsisLineEdit::EllipsisLineEdit(QWidget* parent)
    : QLineEdit(parent), button_(new QToolButton(this)) {
    button_->setObjectName("EllipsisButton");
    button_->setText("...");
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QToolButton::clicked, this, &EllipsisLineEdit::EllipsisClicked);
}

void EllipsisLineEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height();
    const int width = std::max(side, button_->sizeHint().width());
    button_->setGeometry(this->width() - width, 0, width, side);
    setTextMargins(0, 0, width, 0);
}

} // namespace quarix
