/*
 * Draws the two pictures of the trace drawing in code with QPainter, each on its own transparent
 * Width by Height pixmap from blank(). imageList() returns them computer first and switch second,
 * and that order is the picture index a drawn shape uses. Outlines sit on coordinates ending in
 * .5, so a one-pixel antialiased pen falls on pixel centres and stays sharp.
 */
#include "trace/tracepictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace TracePictures {

namespace {

QPixmap blank()
{
    QPixmap pixmap(Width, Height);
    // A freshly made QPixmap holds uninitialised data, so it is cleared to transparent before
    // anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap computer()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x3A, 0x3F, 0x47);

    // Tower on the left.
    QLinearGradient tower(4, 0, 18, 0);
    // The gradient spans x 4 to 18, the tower's width, so it shades the tower from its left edge
    // to its right.
    tower.setColorAt(0, QColor(0xD9, 0xDC, 0xE1));
    tower.setColorAt(1, QColor(0xA9, 0xAE, 0xB6));
    p.setPen(QPen(outline, 1));
    p.setBrush(tower);
    p.drawRoundedRect(QRectF(3.5, 8.5, 15, 38), 2, 2);
    p.setBrush(QColor(0x55, 0x5B, 0x64));
    p.drawRect(QRectF(6.5, 13.5, 9, 2));
    p.drawRect(QRectF(6.5, 18.5, 9, 2));
    p.setBrush(QColor(0x3C, 0xC1, 0x5A));
    p.setPen(Qt::NoPen);
    // The power light is drawn with no pen, so it is a plain dot of radius 1.6 below the two drive
    // slots.
    p.drawEllipse(QPointF(11, 40), 1.6, 1.6);

    // Monitor with a blue screen, on a stand.
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0xC9, 0xCD, 0xD3));
    p.drawRoundedRect(QRectF(21.5, 4.5, 36, 28), 2, 2);
    QLinearGradient screen(0, 7, 0, 30);
    screen.setColorAt(0, QColor(0x4F, 0x9D, 0xE8));
    screen.setColorAt(1, QColor(0x1D, 0x5F, 0xB0));
    p.setBrush(screen);
    // The screen is inset 3 pixels inside the bezel (24.5 against 21.5), and its vertical gradient
    // spans its height, y 7 to 30.
    p.drawRect(QRectF(24.5, 7.5, 30, 22));
    // An alpha of 110 out of 255 lets the screen colour show through the two text-like lines.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(27, 11), QPointF(38, 11));
    p.drawLine(QPointF(27, 14), QPointF(44, 14));
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0xA9, 0xAE, 0xB6));
    // The neck starts at y 32.5, the bezel's bottom edge, and the foot sits right below it at
    // 37.5.
    p.drawRect(QRectF(36.5, 32.5, 6, 5));
    p.drawRoundedRect(QRectF(29.5, 37.5, 20, 3), 1, 1);

    // Keyboard in front.
    p.setBrush(QColor(0xD9, 0xDC, 0xE1));
    p.drawRoundedRect(QRectF(22.5, 42.5, 34, 6), 1.5, 1.5);
    p.setPen(QPen(QColor(0x8A, 0x90, 0x99), 1));
    // x takes the values 25, 28, ... 52, which gives ten key dots along y 45.5 inside the
    // keyboard.
    for (int x = 25; x < 55; x += 3)
        p.drawPoint(QPointF(x + 0.5, 45.5));
    return pixmap;
}

QPixmap networkSwitch()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x1F, 0x3A, 0x5C);

    // A flat box seen slightly from above: top face and front face.
    QPainterPath top;
    top.moveTo(8.5, 16.5);
    top.lineTo(51.5, 16.5);
    top.lineTo(57.5, 10.5);
    top.lineTo(14.5, 10.5);
    top.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0x7F, 0xB2, 0xE5));
    p.drawPath(top);
    QPainterPath side;
    side.moveTo(51.5, 16.5);
    side.lineTo(57.5, 10.5);
    side.lineTo(57.5, 28.5);
    side.lineTo(51.5, 34.5);
    side.closeSubpath();
    p.setBrush(QColor(0x2B, 0x5C, 0x96));
    p.drawPath(side);
    QLinearGradient front(0, 16, 0, 35);
    front.setColorAt(0, QColor(0x4A, 0x8A, 0xD4));
    front.setColorAt(1, QColor(0x2F, 0x68, 0xAE));
    p.setBrush(front);
    // The front face is drawn last, so its outline covers the edge it shares with the top and side
    // faces.
    p.drawRect(QRectF(2.5, 16.5, 49, 18));

    // Arrows on the top face: traffic both ways.
    p.setPen(QPen(Qt::white, 1.2));
    // The first arrow points right with its head at x 34, and the second points left with its head
    // at x 38.
    p.drawLine(QPointF(20, 13.5), QPointF(34, 13.5));
    p.drawLine(QPointF(34, 13.5), QPointF(31.5, 12));
    p.drawLine(QPointF(34, 13.5), QPointF(31.5, 15));
    p.drawLine(QPointF(38, 13.5), QPointF(50, 13.5));
    p.drawLine(QPointF(38, 13.5), QPointF(40.5, 12));
    p.drawLine(QPointF(38, 13.5), QPointF(40.5, 15));

    // Two rows of ports and a row of link lights on the front.
    p.setPen(QPen(QColor(0x12, 0x23, 0x38), 1));
    p.setBrush(QColor(0x15, 0x1E, 0x2A));
    for (int i = 0; i < 8; ++i) {
        // For i from 0 to 7 the ports start at x 6.5 to 45, so the last one ends at 49, inside the
        // front face's right edge at 51.5.
        const qreal x = 6.5 + i * 5.5;
        p.drawRect(QRectF(x, 22.5, 4, 3));
        p.drawRect(QRectF(x, 27.5, 4, 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6C, 0xF0, 0x7E));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(7.5 + i * 5.5, 19, 2, 1.5));

    // Cables leaving from below.
    p.setPen(QPen(QColor(0x5C, 0x63, 0x6E), 1.2));
    p.drawLine(QPointF(14, 35), QPointF(14, 44));
    // The middle cable is 3 pixels longer than the outer two.
    p.drawLine(QPointF(27, 35), QPointF(27, 47));
    p.drawLine(QPointF(40, 35), QPointF(40, 44));
    return pixmap;
}

QList<QPixmap> imageList()
{
    return {computer(), networkSwitch()};
}

} // namespace TracePictures
