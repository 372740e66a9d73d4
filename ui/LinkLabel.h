#pragma once

#include <QLabel>

namespace quarix {

// A text that acts as a link: blue, red while the mouse is over it, a hand cursor,
// and a click signal.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetColour(const QColor& colour);
};

} // namespace quarix
