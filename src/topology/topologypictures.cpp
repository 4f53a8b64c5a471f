/*
 * Paints both pictures with QPainter on transparent pixmaps of Size by Size. device() fills the
 * picture with one switchBox. neighbour() paints a red band holding routerSymbol above a shorter
 * switchBox. Both symbols draw their arrows with the arrow helper: a shaft plus a filled
 * triangular head.
 */
#include "topology/topologypictures.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

const QColor Blue(0x1f, 0x5f, 0xb4);
const QColor DarkBlue(0x12, 0x3a, 0x70);
const QColor Red(0xc8, 0x28, 0x28);
const QColor DarkRed(0x80, 0x14, 0x14);

// An arrow along line, its head at line's end.
void arrow(QPainter &painter, const QLineF &line, qreal head)
{
    painter.drawLine(line);
    const QLineF back(line.p2(), line.p1());
    QLineF left = back;
    left.setLength(head);
    // Each side of the head leaves the tip at 35 degrees from the reversed shaft, head pixels
    // long.
    left.setAngle(back.angle() + 35);
    QLineF right = back;
    right.setLength(head);
    right.setAngle(back.angle() - 35);
    // The head is filled in the pen's colour, and the brush stays changed for the caller.
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygonF({line.p2(), left.p2(), right.p2()}));
}

// A blue box with a star of arrows pointing out from its middle.
void switchBox(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(DarkBlue, 1));
    painter.setBrush(Blue);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = box.center();
    // For the device box, which is 37 wide: 37 / 2 - 3 = 15.5.
    const qreal reach = std::min(box.width(), box.height()) / 2 - 3;
    for (int i = 0; i < 8; ++i) {
        QLineF ray(centre, centre + QPointF(reach, 0));
        ray.setAngle(i * 45.0);
        // The odd, diagonal rays are shorter: 15.5 * 0.75 = 11.625 for the device.
        ray.setLength(i % 2 ? reach * 0.75 : reach);
        // The spoke starts at 30% of the ray, so the middle stays clear.
        QLineF spoke(ray.pointAt(0.3), ray.p2());
        arrow(painter, spoke, 3.2);
    }
}

// A router symbol: a disc with two arrows pointing in and two pointing out.
void routerSymbol(QPainter &painter, const QRectF &area)
{
    const QPointF centre = area.center();
    // The band is adjusted to 10 high, so r = 4 and the ellipse has radii 6.4 by 4.
    const qreal r = area.height() / 2 - 1;
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(DarkRed);
    painter.drawEllipse(centre, r * 1.6, r);
    painter.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
    const qreal dx = r * 1.2;
    const qreal dy = r * 0.55;
    // The two upper arrows point in toward the middle, and the two lower ones point out.
    arrow(painter, QLineF(centre + QPointF(-dx, -dy), centre + QPointF(-2, -dy)), 2.5);
    arrow(painter, QLineF(centre + QPointF(dx, -dy), centre + QPointF(2, -dy)), 2.5);
    arrow(painter, QLineF(centre + QPointF(-2, dy), centre + QPointF(-dx, dy)), 2.5);
    arrow(painter, QLineF(centre + QPointF(2, dy), centre + QPointF(dx, dy)), 2.5);
}

QPixmap blank()
{
    QPixmap picture(TopologyPictures::Size, TopologyPictures::Size);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

namespace TopologyPictures {

QPixmap device()
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset with Size - 3 keeps the 1-pixel outline within 1..39, inside the
    // pixmap.
    switchBox(painter, QRectF(1.5, 1.5, Size - 3, Size - 3));
    return picture;
}

QPixmap neighbour()
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band(1.5, 1.5, Size - 3, 12);
    painter.setPen(QPen(DarkRed, 1));
    painter.setBrush(Red);
    painter.drawRoundedRect(band, 3, 3);
    routerSymbol(painter, band.adjusted(0, 1, 0, -1));
    // The box starts below the 12-high band and ends at 38.5, like the device's.
    switchBox(painter, QRectF(1.5, 15.5, Size - 3, Size - 17));
    return picture;
}

} // namespace TopologyPictures
