/*
 * Implements the canvas items: objects that paint a picture, a text and a selection frame, and
 * lines between their link points. An object and its connections point at each other. A connection
 * adds itself to both ends' m_connections when built and removes itself when destroyed. An
 * object's destructor nulls the end pointers of connections that outlive it. Moving or resizing an
 * object makes each connection in its list recompute its line. Positions snap to whole pixels, and
 * an object that becomes selected is recorded as the scene's last selection.
 */
#include "platform/diagram/diagramcanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Diagram {

QPointF linkPointOf(const QRectF &rect, int point)
{
    // Four points a side, clockwise from the top-left corner.
    const int p = ((point % LinkPoints) + LinkPoints) % LinkPoints;
    const int side = p / 4;
    // Example: point 6 gives side 1 and t 0.5, the middle of the right side. Point 9 gives side 2
    // and t 0.25, a quarter of the width in from the bottom-right corner.
    const qreal t = (p % 4) / 4.0;
    switch (side) {
    case 0:
        return {rect.left() + t * rect.width(), rect.top()};
    case 1:
        return {rect.right(), rect.top() + t * rect.height()};
    case 2:
        return {rect.right() - t * rect.width(), rect.bottom()};
    default:
        return {rect.left(), rect.bottom() - t * rect.height()};
    }
}

} // namespace Diagram

DiagramObject::DiagramObject(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    // Without ItemSendsGeometryChanges, the position changes below would never reach itemChange,
    // and neither pixel snapping nor connection following would happen.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
}

DiagramObject::~DiagramObject()
{
    // Connections that outlive this object (the scene deletes items in no
    // particular order) no longer refer to it.
    for (DiagramConnection *connection : m_connections) {
        if (connection->m_source == this)
            connection->m_source = nullptr;
        if (connection->m_destination == this)
            connection->m_destination = nullptr;
    }
}

void DiagramObject::setBounds(int left, int top, int width, int height)
{
    // The bounding rect depends on the size, so the scene is told before it changes. Negative
    // sizes clamp to 0.
    prepareGeometryChange();
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    setPos(left, top);
    // setPos triggers follow only when the position actually moves; a pure resize still shifts the
    // link points, so connections follow here too.
    for (DiagramConnection *connection : m_connections)
        connection->follow();
}

void DiagramObject::setImageIndex(int index)
{
    // The picture decides where the text box lies, and so the bounding rect.
    prepareGeometryChange();
    m_imageIndex = index;
    update();
}

void DiagramObject::setText(const QString &text)
{
    prepareGeometryChange();
    m_text = text;
    update();
}

void DiagramObject::setTextPosition(Diagram::TextVertical vertical, Diagram::TextHorizontal horizontal)
{
    prepareGeometryChange();
    m_vertical = vertical;
    m_horizontal = horizontal;
    update();
}

QPointF DiagramObject::linkPoint(int point) const
{
    return Diagram::linkPointOf(QRectF(pos(), QSizeF(m_width, m_height)), point);
}

QPixmap DiagramObject::image() const
{
    auto *canvas = qobject_cast<DiagramScene *>(scene());
    // There is no picture without a scene, for index -1, or for an index past the list, since
    // QList::value then returns an empty pixmap.
    return canvas && m_imageIndex >= 0 ? canvas->image(m_imageIndex) : QPixmap();
}

// The text's box in item coordinates: below the picture, or over the
// whole object. It may reach beyond the object, as a caption does.
QRectF DiagramObject::textRect() const
{
    // This must be the font paint() uses, or the box would not fit the drawn text.
    const QFontMetrics metrics(scene() ? scene()->font() : QFont());
    const QSize size = metrics.size(0, m_text);
    const QPixmap picture = image();
    if (m_vertical == Diagram::TextVertical::Below && !picture.isNull()) {
        // The text starts 2 pixels under the picture, but no lower than the object's bottom when
        // the picture is taller than the object.
        const qreal top = std::min<qreal>(picture.height(), m_height);
        const qreal width = std::max<qreal>(m_width, size.width());
        // Example: for a 60-wide object and 100-wide text, centring gives width 100 and left -20,
        // overhanging 20 pixels on each side.
        const qreal left = m_horizontal == Diagram::TextHorizontal::Left ? 0 : (m_width - width) / 2;
        return {left, top + 2, width, qreal(size.height())};
    }
    const qreal width = std::max<qreal>(m_width, size.width());
    const qreal height = std::max<qreal>(m_height, size.height());
    const qreal left = m_horizontal == Diagram::TextHorizontal::Left ? 0 : (m_width - width) / 2;
    return {left, (m_height - height) / 2, width, height};
}

QRectF DiagramObject::boundingRect() const
{
    QRectF rect(0, 0, m_width, m_height);
    if (!m_text.isEmpty())
        rect |= textRect();
    // The 2-pixel margin keeps the dashed selection frame, drawn on the object's edge, inside the
    // area that gets repainted.
    return rect.adjusted(-2, -2, 2, 2);
}

void DiagramObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QPixmap picture = image();
    if (!picture.isNull()) {
        const QPointF at((m_width - picture.width()) / 2.0, 0);
        painter->drawPixmap(at, picture);
    }
    if (!m_text.isEmpty()) {
        painter->setFont(scene() ? scene()->font() : QFont());
        painter->setPen(option->palette.color(QPalette::Text));
        Qt::Alignment align = m_horizontal == Diagram::TextHorizontal::Left ? Qt::AlignLeft : Qt::AlignHCenter;
        // This picks the same case as textRect(): top-aligned under a picture, otherwise
        // vertically centred.
        align |= m_vertical == Diagram::TextVertical::Below && !picture.isNull() ? Qt::AlignTop : Qt::AlignVCenter;
        painter->drawText(textRect(), int(align), m_text);
    }
    if (option->state & QStyle::State_Selected) {
        QPen pen(option->palette.color(QPalette::Highlight), 1, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(0, 0, m_width, m_height));
    }
}

QVariant DiagramObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemPositionChange:
        // Whole pixels, as the canvas counts them.
        return QPointF(qRound(value.toPointF().x()), qRound(value.toPointF().y()));
    case ItemPositionHasChanged:
        for (DiagramConnection *connection : m_connections)
            connection->follow();
        break;
    case ItemSelectedHasChanged:
        // Only gaining selection is recorded; selectedObject() checks isSelected(), so a stale
        // entry does no harm.
        if (value.toBool()) {
            if (auto *canvas = qobject_cast<DiagramScene *>(scene()))
                canvas->m_lastSelected = this;
        }
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}

DiagramConnection::DiagramConnection(DiagramObject *source, int sourcePoint, DiagramObject *destination,
                                     int destinationPoint)
    : m_source(source), m_destination(destination), m_sourcePoint(sourcePoint), m_destinationPoint(destinationPoint)
{
    // Lines are drawn beneath the objects they join.
    setZValue(-1);
    setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    source->m_connections << this;
    destination->m_connections << this;
    follow();
}

DiagramConnection::~DiagramConnection()
{
    detach();
}

void DiagramConnection::detach()
{
    if (m_source)
        m_source->m_connections.removeAll(this);
    // A connection from an object to itself is listed twice, and the first removeAll already
    // removes both entries.
    if (m_destination && m_destination != m_source)
        m_destination->m_connections.removeAll(this);
    m_source = nullptr;
    m_destination = nullptr;
}

void DiagramConnection::follow()
{
    // Once either end has gone, the line stays where it was last drawn.
    if (m_source && m_destination)
        setLine(QLineF(m_source->linkPoint(m_sourcePoint), m_destination->linkPoint(m_destinationPoint)));
}
