#include "ui/LinkLabel.h"

#include <QFocusEvent>

namespace quarix {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()));
    // Tab reaches the link and Enter follows it, as a mouse click does.
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setFocusPolicy(Qt::StrongFocus);
    setOpenExternalLinks(false);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
    connect(this, &QLabel::linkActivated, this, [this] { emit Clicked(); });
    SetColour(normal_);
}

void LinkLabel::SetColours(const QColor& normal, const QColor& hover) {
    normal_ = normal;
    hover_ = hover;
    SetColour(underMouse_ ? hover_ : normal_);
}

// Any link turns red under the mouse.
void LinkLabel::enterEvent(QEnterEvent* event) {
    underMouse_ = true;
    SetColour(hover_);
    QLabel::enterEvent(event);
}

// And back to the link colour when the mouse leaves.
void LinkLabel::leaveEvent(QEvent* event) {
    underMouse_ = false;
    SetColour(normal_);
    QLabel::leaveEvent(event);
}

// Reaching the label by the keyboard marks its link at once, so that the focus shows
// and Enter follows it; the next Tab then leaves for the next control.
void LinkLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) {
        QLabel::focusNextPrevChild(event->reason() != Qt::BacktabFocusReason);
    }
}

void LinkLabel::SetColour(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Link, colour);
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

} // namespace quarix
