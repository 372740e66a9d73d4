#include "ui/LinkLabel.h"

#include <QMouseEvent>

namespace quarix {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    SetColour(QColor(0, 0, 255));
}

// Any link turns red under the mouse.
void LinkLabel::enterEvent(QEnterEvent* event) {
    SetColour(QColor(255, 0, 0));
    QLabel::enterEvent(event);
}

// And blue again when the mouse leaves.
void LinkLabel::leaveEvent(QEvent* event) {
    SetColour(QColor(0, 0, 255));
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

void LinkLabel::SetColour(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

} // namespace quarix
