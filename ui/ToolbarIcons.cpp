/*
 * Draws the toolbar's pictures as vector shapes and wraps them in icons. ToolbarIcon has
 * DrawToolbarPicture render a picture at six sizes and offers the result as the fallback for the
 * desktop theme's icon of the name given by ThemeName. The shape helpers share one grid of 32
 * units and paint in call order, so a later shape covers an earlier one. Each sets the pen and
 * brush it needs and does not restore them, so a new helper must set its own too.
 */
#include "ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quarix {

namespace {

const QColor kOutline(0x3c, 0x3c, 0x3c);
const QColor kPaper(0xfa, 0xfa, 0xfa);
const QColor kFolder(0xe8, 0xb0, 0x3a);
const QColor kFolderDark(0x9a, 0x6a, 0x10);
const QColor kGreen(0x2e, 0x9e, 0x44);
const QColor kBlue(0x1f, 0x5f, 0xbf);

// Drawn on a grid of 32 units; `u` is one unit in pixels.
void Page(QPainter& painter, qreal u) {
    // The slanted line from (19, 3) to (25, 9) cuts off the upper right corner, where the fold is
    // drawn next.
    QPainterPath page;
    page.moveTo(7 * u, 3 * u);
    page.lineTo(19 * u, 3 * u);
    page.lineTo(25 * u, 9 * u);
    page.lineTo(25 * u, 29 * u);
    page.lineTo(7 * u, 29 * u);
    page.closeSubpath();
    painter.setPen(QPen(kOutline, 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kPaper);
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(19 * u, 3 * u);
    fold.lineTo(19 * u, 9 * u);
    fold.lineTo(25 * u, 9 * u);
    // The fold is an open path; with a brush still set, Qt would close and fill it as a triangle.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fold);
}

// The back with its tab is painted first, and the front then covers its lower part.
void Folder(QPainter& painter, qreal u, bool open) {
    painter.setPen(QPen(kFolderDark, 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kFolderDark.lighter(150));
    QPainterPath back;
    back.moveTo(3 * u, 7 * u);
    back.lineTo(12 * u, 7 * u);
    back.lineTo(15 * u, 10 * u);
    back.lineTo(29 * u, 10 * u);
    back.lineTo(29 * u, 27 * u);
    back.lineTo(3 * u, 27 * u);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(kFolder);
    QPainterPath front;
    if (open) {
        // The open front leans to the right: its top edge runs from 7 to 31, its bottom edge from
        // 3 to 27.
        front.moveTo(7 * u, 14 * u);
        front.lineTo(31 * u, 14 * u);
        front.lineTo(27 * u, 27 * u);
        front.lineTo(3 * u, 27 * u);
    } else {
        front.moveTo(3 * u, 13 * u);
        front.lineTo(29 * u, 13 * u);
        front.lineTo(29 * u, 27 * u);
        front.lineTo(3 * u, 27 * u);
    }
    front.closeSubpath();
    painter.drawPath(front);
}

// A green plus in the lower right corner: "add".
void Plus(QPainter& painter, qreal u) {
    // The disc is centred on (24, 24) with radius 7, and the white bars reach 4 units from that
    // centre.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGreen);
    painter.drawEllipse(QRectF(17 * u, 17 * u, 14 * u, 14 * u));
    // Flat caps keep the bars exactly 8 units long; round ones would add 1.25 units at each end.
    painter.setPen(QPen(Qt::white, 2.5 * u, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(24 * u, 20 * u), QPointF(24 * u, 28 * u));
    painter.drawLine(QPointF(20 * u, 24 * u), QPointF(28 * u, 24 * u));
}

void Disk(QPainter& painter, qreal u) {
    painter.setPen(QPen(kBlue.darker(160), 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kBlue);
    painter.drawRoundedRect(QRectF(4 * u, 4 * u, 24 * u, 24 * u), 2 * u, 2 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaper);
    // Starts at 4.75 because the outline, 1.5 wide and centred on 4, reaches 0.75 inwards. The
    // lower plate ends at 27.25 for the same reason.
    painter.drawRect(QRectF(8 * u, 4.75 * u, 16 * u, 9 * u));
    painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
    painter.drawRect(QRectF(10 * u, 19 * u, 12 * u, 8.25 * u));
    painter.setBrush(kBlue.darker(160));
    painter.drawRect(QRectF(12 * u, 20.5 * u, 3 * u, 5 * u));
}

void Tick(QPainter& painter, qreal u) {
    painter.setPen(QPen(kGreen.darker(140), 1.5 * u));
    painter.setBrush(kGreen);
    painter.drawEllipse(QRectF(3 * u, 3 * u, 26 * u, 26 * u));
    painter.setPen(QPen(Qt::white, 3.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick is an open path, so the green brush must go or the angle between its strokes would
    // be filled.
    painter.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(9.5 * u, 16.5 * u);
    tick.lineTo(14 * u, 21 * u);
    tick.lineTo(22.5 * u, 11.5 * u);
    painter.drawPath(tick);
}

// A parcel, Quarix's own picture of an installer, with a green arrow going into it.
void Parcel(QPainter& painter, qreal u) {
    painter.setPen(QPen(QColor(0x5a, 0x3a, 0x12), 1.5 * u));
    painter.setBrush(QColor(0xd9, 0xa4, 0x5b));
    painter.drawRoundedRect(QRectF(3 * u, 12 * u, 26 * u, 17 * u), 2 * u, 2 * u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    // The stripe runs from 12.75 to 28.25, just inside the parcel's outline at 12 and 29.
    painter.drawRect(QRectF(13 * u, 12.75 * u, 6 * u, 15.5 * u));
    painter.setBrush(kGreen);
    // The tip at (16, 14) lies 2 units below the parcel's top edge, so the arrow has to be painted
    // after the parcel to be seen entering it.
    QPolygonF arrow;
    arrow << QPointF(12 * u, 1 * u) << QPointF(20 * u, 1 * u) << QPointF(20 * u, 6 * u)
          << QPointF(25 * u, 6 * u) << QPointF(16 * u, 14 * u) << QPointF(7 * u, 6 * u)
          << QPointF(12 * u, 6 * u);
    painter.drawPolygon(arrow);
}

const char* ThemeName(ToolbarPicture picture) {
    // There is no default case, so a compiler that warns about switches can point out a new
    // picture without a name.
    switch (picture) {
    case ToolbarPicture::New:
        return "document-new";
    case ToolbarPicture::Open:
        return "document-open";
    case ToolbarPicture::Save:
        return "document-save";
    case ToolbarPicture::AddFiles:
        return "list-add";
    case ToolbarPicture::AddFolder:
        return "folder-new";
    case ToolbarPicture::Check:
        return "dialog-ok-apply";
    case ToolbarPicture::Build:
        return "run-build";
    }
    return "";
}

} // namespace

QImage DrawToolbarPicture(ToolbarPicture picture, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At side 16 a unit is 0.5 pixels and a 1.5 unit outline 0.75 pixels wide; at side 48 they are
    // 1.5 and 2.25.
    const qreal u = side / 32.0;
    switch (picture) {
    case ToolbarPicture::New:
        Page(painter, u);
        break;
    case ToolbarPicture::Open:
        Folder(painter, u, true);
        break;
    case ToolbarPicture::Save:
        Disk(painter, u);
        break;
    case ToolbarPicture::AddFiles:
        // The page comes first, so that the plus lies on top of it.
        Page(painter, u);
        Plus(painter, u);
        break;
    case ToolbarPicture::AddFolder:
        Folder(painter, u, false);
        Plus(painter, u);
        break;
    case ToolbarPicture::Check:
        Tick(painter, u);
        break;
    case ToolbarPicture::Build:
        Parcel(painter, u);
        break;
    }
    // Painting ends before the image is handed to the caller.
    painter.end();
    return image;
}

QIcon ToolbarIcon(ToolbarPicture picture) {
    QIcon own;
    // Several sizes are supplied because QIcon scales a pixmap down but not up.
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        own.addPixmap(QPixmap::fromImage(DrawToolbarPicture(picture, side)));
    }
    return QIcon::fromTheme(QString::fromLatin1(ThemeName(picture)), own);
}

} // namespace quarix
