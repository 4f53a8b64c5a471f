/*
 * Keeps the scene's list of objects and the view that shows them. The scene creates objects and
 * connections. It records objects in creation order in m_objects and prunes an object from that
 * list as it is destroyed. It finds connections by scanning its items. The view keeps the scene
 * rect covering both the viewport and every item, recomputing it whenever the scene changes or the
 * view is resized. It turns the Delete key into a deletion of the selection and a double-click
 * into a signal.
 */
#include "platform/diagram/diagramcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

DiagramScene::DiagramScene(QObject *parent) : QGraphicsScene(parent)
{
}

DiagramScene::~DiagramScene()
{
    // The items go while this scene's own lists still exist.
    clear();
}

DiagramObject *DiagramScene::addObject()
{
    auto *object = new DiagramObject;
    addItem(object);
    m_objects << object;
    // This keeps m_objects free of dangling pointers however an object goes: through
    // deleteSelection, clear() or a plain delete.
    connect(object, &QObject::destroyed, this, [this, object] { m_objects.removeAll(object); });
    return object;
}

DiagramConnection *DiagramScene::addConnection(DiagramObject *source, int sourcePoint, DiagramObject *destination,
                                               int destinationPoint)
{
    auto *connection = new DiagramConnection(source, sourcePoint, destination, destinationPoint);
    addItem(connection);
    return connection;
}

QList<DiagramObject *> DiagramScene::objects() const
{
    return m_objects;
}

QList<DiagramConnection *> DiagramScene::connections() const
{
    QList<DiagramConnection *> all;
    // Connections all share z -1, so ascending stacking order lists them in the order they were
    // added; dynamic_cast skips the objects.
    for (QGraphicsItem *item : items(Qt::AscendingOrder)) {
        if (auto *connection = dynamic_cast<DiagramConnection *>(item))
            all << connection;
    }
    return all;
}

DiagramObject *DiagramScene::selectedObject() const
{
    // m_lastSelected is a QPointer and turns null when its object is deleted. It is used only
    // while still selected; otherwise the first selected object in creation order wins.
    if (m_lastSelected && m_lastSelected->isSelected())
        return m_lastSelected;
    for (DiagramObject *object : m_objects) {
        if (object->isSelected())
            return object;
    }
    return nullptr;
}

void DiagramScene::deleteSelection()
{
    // The victims are gathered first because each deletion shrinks m_objects through the destroyed
    // handler, which would upset a loop over it.
    const QList<DiagramObject *> doomed = [this] {
        QList<DiagramObject *> selected;
        for (DiagramObject *object : m_objects) {
            if (object->isSelected())
                selected << object;
        }
        return selected;
    }();
    // Each connection's destructor removes it from object->m_connections, so the inner loop runs
    // over a copy.
    for (DiagramObject *object : doomed) {
        // Its connections go with it.
        for (DiagramConnection *connection : QList<DiagramConnection *>(object->m_connections))
            delete connection;
        // By now the object's connection list is empty.
        delete object;
    }
}

DiagramView::DiagramView(QWidget *parent) : QGraphicsView(parent), m_scene(new DiagramScene(this))
{
    setScene(m_scene);
    // Objects measure and draw their text in the scene's font, so it follows the view's.
    m_scene->setFont(font());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::RubberBandDrag);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setBackgroundBrush(palette().color(QPalette::Base));
    setFocusPolicy(Qt::StrongFocus);
    // changed() fires after an object is dragged or edited, so moving one past an edge grows the
    // scrollable area at once.
    connect(m_scene, &QGraphicsScene::changed, this, [this] { growSceneRect(); });
    growSceneRect();
}

int DiagramView::canvasWidth() const
{
    return viewport()->width();
}

int DiagramView::canvasHeight() const
{
    return viewport()->height();
}

// The canvas starts at (0, 0) in the top-left corner and reaches as far as
// the visible area or the drawing, whichever is larger. Parts of the
// drawing left of or above that corner (a large star, an object dragged
// there) widen it that way too, so that every object can be scrolled to.
void DiagramView::growSceneRect()
{
    const QRectF items = m_scene->itemsBoundingRect();
    QRectF rect(0, 0, viewport()->width(), viewport()->height());
    if (!items.isNull()) {
        // Example: in a 400x300 viewport, items spanning (-30,5) to (200,120) give left -40 and
        // top 0, and the union is (-40,0) to (400,300). The 10-pixel margin applies only on the
        // sides where items stick out.
        const qreal left = items.left() < 0 ? items.left() - 10 : 0;
        const qreal top = items.top() < 0 ? items.top() - 10 : 0;
        rect |= QRectF(QPointF(left, top), QPointF(items.right() + 10, items.bottom() + 10));
    }
    if (rect != m_scene->sceneRect())
        m_scene->setSceneRect(rect);
}

void DiagramView::showTopLeft()
{
    // The rect is grown first so that the scroll bars' minimum already includes objects at
    // negative coordinates.
    growSceneRect();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void DiagramView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    growSceneRect();
}

void DiagramView::keyPressEvent(QKeyEvent *event)
{
    // Delete is consumed here and never reaches the items or the base view.
    if (event->key() == Qt::Key_Delete) {
        m_scene->deleteSelection();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void DiagramView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first so that the double-click selects the object under the mouse
    // before the signal is emitted.
    QGraphicsView::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}
