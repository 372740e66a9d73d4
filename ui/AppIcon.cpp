/*
 * Draws the icon from plain shapes laid out on a grid of 32 units, and draws it anew for each size
 * in the icon instead of scaling one picture.
 */
#include "ui/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace quarix {

// A parcel: a box with a band, the picture of an installer.
QImage DrawAppIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 32.0 keeps fractions: side 16 gives 0.5, side 48 gives 1.5.
    const qreal unit = side / 32.0;
    const QRectF box(3 * unit, 7 * unit, 26 * unit, 22 * unit);
    painter.setPen(QPen(QColor(0x5a, 0x3a, 0x12), 1.5 * unit));
    painter.setBrush(QColor(0xd9, 0xa4, 0x5b));
    painter.drawRoundedRect(box, 2 * unit, 2 * unit);
    painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
    // From here on shapes have no outline; only the box keeps one.
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(13 * unit, 7 * unit, 6 * unit, 22 * unit));
    painter.setBrush(QColor(0x2e, 0x9e, 0x44));
    QPolygonF arrow;
    arrow << QPointF(9 * unit, 1 * unit) << QPointF(23 * unit, 1 * unit)
          << QPointF(16 * unit, 8 * unit);
    painter.drawPolygon(arrow);
    painter.end();
    return image;
}

QIcon AppIcon() {
    QIcon icon;
    for (const int side : {16, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(DrawAppIcon(side)));
    }
    return icon;
}

} // namespace quarix
