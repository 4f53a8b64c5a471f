#pragma once

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPixmap>
#include <QPointer>

class DiagramConnection;

// A flow-chart canvas: rectangular objects, each with an optional picture
// from the canvas's image list and a text, joined by connection lines
// between numbered link points. The user may select (several at once),
// drag and delete objects; a double-click reports the selected object.
// Positions are integer pixels of the canvas, the top-left corner of the
// visible area being (0, 0).

namespace Diagram {

// Where an object's text stands: below its picture or centred on the
// object; left-aligned or centred.
enum class TextVertical { Center, Below };
enum class TextHorizontal { Center, Left };

// The 16 link points of an object, clockwise from its top-left corner:
// 0, 4, 8 and 12 are the corners, 2 the middle of the top side, 6 of the
// right side, 10 of the bottom and 14 of the left side.
inline constexpr int LinkPoints = 16;
QPointF linkPointOf(const QRectF &rect, int point);

} // namespace Diagram

class DiagramObject final : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit DiagramObject(QGraphicsItem *parent = nullptr);
    ~DiagramObject() override;

    // Position and size in canvas pixels.
    void setBounds(int left, int top, int width, int height);
    int left() const { return int(pos().x()); }
    int top() const { return int(pos().y()); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Index into the canvas's image list; -1 for none.
    void setImageIndex(int index);
    int imageIndex() const { return m_imageIndex; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setTextPosition(Diagram::TextVertical vertical, Diagram::TextHorizontal horizontal);
    Diagram::TextVertical textVertical() const { return m_vertical; }
    Diagram::TextHorizontal textHorizontal() const { return m_horizontal; }

    // Where link point 0..15 lies, in canvas coordinates.
    QPointF linkPoint(int point) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    friend class DiagramConnection;
    friend class DiagramScene;
    QRectF textRect() const;
    QPixmap image() const;

    int m_width = 0;
    int m_height = 0;
    int m_imageIndex = -1;
    QString m_text;
    Diagram::TextVertical m_vertical = Diagram::TextVertical::Center;
    Diagram::TextHorizontal m_horizontal = Diagram::TextHorizontal::Center;
    QList<DiagramConnection *> m_connections;
};

// A line from a link point of one object to a link point of another; it
// follows both when they move and goes when either is deleted.
class DiagramConnection final : public QGraphicsLineItem
{
public:
    DiagramConnection(DiagramObject *source, int sourcePoint, DiagramObject *destination, int destinationPoint);
    ~DiagramConnection() override;

    DiagramObject *source() const { return m_source; }
    DiagramObject *destination() const { return m_destination; }
    int sourcePoint() const { return m_sourcePoint; }
    int destinationPoint() const { return m_destinationPoint; }
    void follow();

private:
    friend class DiagramObject;
    void detach();

    DiagramObject *m_source;
    DiagramObject *m_destination;
    int m_sourcePoint;
    int m_destinationPoint;
};

class DiagramScene final : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit DiagramScene(QObject *parent = nullptr);
    ~DiagramScene() override;

    void setImages(const QList<QPixmap> &images) { m_images = images; }
    QPixmap image(int index) const { return m_images.value(index); }

    DiagramObject *addObject();
    DiagramConnection *addConnection(DiagramObject *source, int sourcePoint, DiagramObject *destination,
                                     int destinationPoint);

    // In creation order.
    QList<DiagramObject *> objects() const;
    QList<DiagramConnection *> connections() const;
    // The object the user selected (the one under the last click when
    // several are); none when nothing is selected.
    DiagramObject *selectedObject() const;
    void deleteSelection();

private:
    friend class DiagramObject;

    QList<QPixmap> m_images;
    QList<DiagramObject *> m_objects;
    QPointer<DiagramObject> m_lastSelected;
};

// The control that shows a scene: it keeps the canvas's origin at its
// top-left corner, lets the user select with a click or a rubber band,
// drag and delete (Delete key), and reports a double-click.
class DiagramView final : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DiagramView(QWidget *parent = nullptr);

    DiagramScene *diagram() const { return m_scene; }
    // The size of the visible canvas in pixels.
    int canvasWidth() const;
    int canvasHeight() const;
    // Scrolls to the top-left corner of the whole drawing, wherever its
    // objects lie.
    void showTopLeft();

Q_SIGNALS:
    // The user double-clicked; the object under the mouse, if any, is
    // selected by then.
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void growSceneRect();

    DiagramScene *m_scene;
};
