// The flow-chart canvas: link-point numbering, connections that follow and
// go with their objects, selection, deletion and the double-click.
#include "platform/diagram/diagramcanvas.h"

#include <QSignalSpy>
#include <QTest>

class TestDiagram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Points run clockwise from the top-left corner, four per side, so each step is a quarter of
    // that side. On the top side that is 80 / 4 = 20, putting point 2 at x 140. On the right side
    // it is 40 / 4 = 10, putting point 7 at y 230. The left side is walked upwards, so 14 is at y
    // 220 and 15 at y 210.
    void linkPoints_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<QPointF>("where");
        // A 80 x 40 object at (100, 200).
        QTest::newRow("0 top-left") << 0 << QPointF(100, 200);
        QTest::newRow("2 top middle") << 2 << QPointF(140, 200);
        QTest::newRow("4 top-right") << 4 << QPointF(180, 200);
        QTest::newRow("6 right middle") << 6 << QPointF(180, 220);
        QTest::newRow("7 right, lower quarter") << 7 << QPointF(180, 230);
        QTest::newRow("8 bottom-right") << 8 << QPointF(180, 240);
        QTest::newRow("10 bottom middle") << 10 << QPointF(140, 240);
        QTest::newRow("14 left middle") << 14 << QPointF(100, 220);
        QTest::newRow("15 left, upper quarter") << 15 << QPointF(100, 210);
        // The number is taken modulo 16, so 16 lands on point 0.
        QTest::newRow("16 wraps to 0") << 16 << QPointF(100, 200);
    }
    void linkPoints()
    {
        QFETCH(int, point);
        QFETCH(QPointF, where);
        DiagramView view;
        DiagramObject *object = view.diagram()->addObject();
        // The arguments are left, top, width and height.
        object->setBounds(100, 200, 80, 40);
        QCOMPARE(object->linkPoint(point), where);
    }

    void connectionsFollowAndGoWithTheirObjects()
    {
        DiagramView view;
        DiagramScene *scene = view.diagram();
        DiagramObject *a = scene->addObject();
        DiagramObject *b = scene->addObject();
        a->setBounds(0, 0, 50, 50);
        b->setBounds(200, 0, 50, 50);
        DiagramConnection *line = scene->addConnection(a, 6, b, 14);
        // Point 6 of a is its right middle, (50, 25), and point 14 of b is its left middle, (200,
        // 25).
        QCOMPARE(line->line(), QLineF(50, 25, 200, 25));
        b->setPos(300, 100);
        // Moving b with setPos redraws the line with no further call. b's left middle is now (300,
        // 100 + 25).
        QCOMPARE(line->line(), QLineF(50, 25, 300, 125));
        // left() follows the position set by setPos.
        QCOMPARE(b->left(), 300);
        b->setSelected(true);
        // Deleting b also removes the connection attached to it, leaving a alone.
        scene->deleteSelection();
        QCOMPARE(scene->objects(), QList<DiagramObject *>{a});
        QVERIFY(scene->connections().isEmpty());
    }

    void doubleClickReportsTheObjectUnderTheMouse()
    {
        DiagramView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The canvas is as wide as the viewport once the window is shown.
        QCOMPARE(view.canvasWidth(), view.viewport()->width());
        DiagramScene *scene = view.diagram();
        DiagramObject *device = scene->addObject();
        device->setBounds(100, 100, 50, 50);
        device->setText("core-1\n127.0.0.11");
        QSignalSpy clicks(&view, &DiagramView::doubleClicked);

        // On the object: it is selected when the signal comes.
        const QPoint onObject = view.mapFromScene(QPointF(125, 125));
        DiagramObject *seen = nullptr;
        // The lambda reads the selection at the moment the signal arrives, which proves the object
        // is selected before doubleClicked is emitted.
        connect(&view, &DiagramView::doubleClicked, this, [&] { seen = scene->selectedObject(); });
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onObject);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(seen, device);

        // On the empty canvas: nothing selected.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(350, 20)));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(350, 20)));
        QCOMPARE(seen, nullptr);
    }

    void canvasOriginStaysTopLeft()
    {
        // Objects placed by canvas pixels appear there, whatever the
        // drawing's extent.
        DiagramView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        DiagramObject *far = view.diagram()->addObject();
        far->setBounds(1000, 50, 80, 80);
        // Processing events lets the scene grow its rect to include the far object: 1000 + 80 =
        // 1080.
        QCoreApplication::processEvents();
        // Scene point (0, 0) stays at the viewport's top-left corner, even though the drawing now
        // reaches well past the view.
        QCOMPARE(view.mapFromScene(QPointF(0, 0)), QPoint(0, 0));
        QVERIFY(view.diagram()->sceneRect().right() >= 1080);
    }

    void deleteKeyRemovesTheSelection()
    {
        DiagramView view;
        DiagramScene *scene = view.diagram();
        DiagramObject *a = scene->addObject();
        DiagramObject *b = scene->addObject();
        a->setBounds(0, 0, 20, 20);
        b->setBounds(50, 0, 20, 20);
        a->setSelected(true);
        b->setSelected(true);
        // The key press goes to the view, and it removes every selected object, not just one.
        QTest::keyClick(&view, Qt::Key_Delete);
        QVERIFY(scene->objects().isEmpty());
    }
};

QTEST_MAIN(TestDiagram)
#include "test_diagram.moc"
