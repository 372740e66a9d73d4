#pragma once

#include <QColor>
#include <QLabel>

namespace quarix {

// A link: its caption underlined in the link colour, red while the mouse is over it, a
// hand cursor, reached by Tab and followed by Enter as well as by a click.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr);

    // The colours of the link at rest and under the mouse; the owner picks them to be
    // readable on its background.
    void SetColours(const QColor& normal, const QColor& hover);
    // The colour the link shows now.
    QColor Colour() const { return palette().color(QPalette::Link); }

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetColour(const QColor& colour);

    QColor normal_{0, 0, 255};
    QColor hover_{255, 0, 0};
    bool underMouse_ = false;
};

} // namespace quarix
