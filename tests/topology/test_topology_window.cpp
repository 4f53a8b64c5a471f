// The topology window as the user meets it: the command only with an
// interface table active, the star drawn from the table (pictures, texts,
// positions, lines between the link points), double-clicks that open a
// telnet terminal to the address after the first line feed, two windows
// side by side, and which window is the active one.
//
// Every text a double-click hands to a terminal here is a loopback address
// or no address at all (a "/" whose tail is no port number): the terminal
// never looks a name up.
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/diagram/diagramcanvas.h"
#include "telnet/ttelnetform.h"
#include "topology/starlayout.h"
#include "topology/tdisplaytopology.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

namespace {

// Four neighbours: a CDP row with two, a router, one without name or
// port, and one whose remote port label reads like an address.
void setTable()
{
    // Builds a six-row table in the session. Rows 0, 2, 3 and 5 have an address and become the
    // four neighbours; row 1 has only a port and row 4 is left empty, so both are skipped. init
    // calls this before each test, undoing what the previous test changed.
    Session &s = session();
    IfTableColumns table = emptyIfTable(6);
    auto row = [&table](int r, const char *port, const char *id, const char *ip, const char *remote) {
        table[IfColumn::PortName][size_t(r)] = QString::fromLatin1(port);
        table[IfColumn::NeighbourId][size_t(r)] = QString::fromLatin1(id);
        table[IfColumn::NeighbourIp][size_t(r)] = QString::fromLatin1(ip);
        table[IfColumn::NeighbourPort][size_t(r)] = QString::fromLatin1(remote);
    };
    // The second name holds a "/" whose tail is not a port number; the double-click test expects
    // all of this text after the first line feed to reach the terminal.
    row(0, "Gi1/0/1", "cdp-a\ncdp-b/2", "127.0.0.80\n127.0.0.81", "Gi0/1\nGi0/2");
    row(1, "Gi1/0/2", "", "", "");
    row(2, "Gi1/0/3", "nbr-wan-74", "127.0.0.74", "Serial0/0");
    row(3, "Gi1/0/4", "", "127.0.0.75", "");
    // The remote port label holds an address, so double-clicking that label opens a terminal to
    // it.
    row(5, "Gi1/0/6", "nbr-acc-76", "127.0.0.76", "127.0.0.93");
    s.ifTable = table;
    s.ifCount = 6;
    s.ifIndexList = {1, 2, 3, 4, 5, 6};
    s.devClass = 0;
    s.showNbr = true;
    s.devSysName = QStringLiteral("nbr-core-70");
    s.mgmtIp = QStringLiteral("127.0.0.70");
    // drawnOnceFromTheTable clears this address to get a device drawn without text.
    s.mgmtAddr = UdpAddress("127.0.0.70");
}

// Collects topology windows in the MDI area's list order; openTopology takes the last one as the
// newest.
QList<TDisplayTopology *> topologyWindows(TMainForm *main)
{
    QList<TDisplayTopology *> windows;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        if (auto *form = qobject_cast<TDisplayTopology *>(sub->widget()))
            windows << form;
    }
    return windows;
}

QList<TTelnetForm *> telnetWindows(TMainForm *main)
{
    QList<TTelnetForm *> windows;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        if (auto *form = qobject_cast<TTelnetForm *>(sub->widget()))
            windows << form;
    }
    return windows;
}

// Returns the first object whose whole text matches, or null; when several objects have equal
// text, only the first is found.
DiagramObject *objectWithText(TDisplayTopology *form, const QString &text)
{
    for (DiagramObject *object : form->myChart()->diagram()->objects()) {
        if (object->text() == text)
            return object;
    }
    return nullptr;
}

// Double-clicks object where no other object lies over it (labels may
// cover part of a neighbour), as the user would.
void doubleClick(TDisplayTopology *form, DiagramObject *object)
{
    // Scans the object in 4 px steps from (2, 2) for a point where the scene's topmost item is the
    // object itself, then clicks and double-clicks there. The point is mapped from scene to
    // viewport coordinates because QTest sends the events to the viewport.
    DiagramView *view = form->myChart();
    for (int y = 2; y < object->height(); y += 4) {
        for (int x = 2; x < object->width(); x += 4) {
            const QPointF scenePoint = object->pos() + QPointF(x, y);
            if (view->diagram()->itemAt(scenePoint, QTransform()) != object)
                continue;
            const QPoint at = view->mapFromScene(scenePoint);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    // Reached only when other items cover every sampled point; the failure is recorded, and the
    // caller's following checks fail as well.
    QFAIL("no visible point on the object");
}

} // namespace

// One main window serves the whole run; each test starts from the table setTable builds and with
// no sub-windows.
class TestTopologyWindow final : public QObject
{
    Q_OBJECT

    TMainForm *m_main = nullptr;

    // Returns null unless the command adds exactly one topology window and that window becomes
    // exposed, so callers can tell a command that did nothing from a drawn star.
    TDisplayTopology *openTopology()
    {
        const int before = int(topologyWindows(m_main).size());
        m_main->runCommand(CommandId::DisplayTopology);
        const QList<TDisplayTopology *> windows = topologyWindows(m_main);
        if (windows.size() != before + 1)
            return nullptr;
        TDisplayTopology *form = windows.last();
        return QTest::qWaitForWindowExposed(form) ? form : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::startRecording();
        m_main = new TMainForm;
        // The dialog is parented to the main window, so the delete in cleanupTestCase frees it
        // too.
        installConnectCommands(*m_main, *new TSnmpOptForm(m_main));
        m_main->resize(1400, 1000);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }
    void cleanupTestCase() { delete m_main; }
    void init()
    {
        setTable();
        // Cleared so that a test reading telnetIp sees only the result of its own double-click.
        session().telnetIp.clear();
    }
    void cleanup()
    {
        // Waits until the list is empty, so the window counts and the active window in the next
        // test start from none.
        m_main->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }

    void commandNeedsAnActiveTable()
    {
        // No table window is open yet, so the menu command is disabled.
        m_main->updateMenus();
        QVERIFY(!m_main->command(CommandId::DisplayTopology)->isEnabled());
        // The toolbar button stays enabled and does nothing.
        QVERIFY(m_main->toolButton(CommandId::DisplayTopology)->isEnabled());
        m_main->toolButton(CommandId::DisplayTopology)->trigger();
        QVERIFY(topologyWindows(m_main).isEmpty());

        openIfTableForm(*m_main);
        // Waits for the session to record the table as active before the menus are updated again.
        QTRY_VERIFY(session().activeIfTable);
        m_main->updateMenus();
        QVERIFY(m_main->command(CommandId::DisplayTopology)->isEnabled());
        m_main->command(CommandId::DisplayTopology)->trigger();
        QCOMPARE(topologyWindows(m_main).size(), 1);
    }

    void drawsTheStar()
    {
        openIfTableForm(*m_main);
        TDisplayTopology *form = openTopology();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Display Topology"));
        // The window's size matches the chart the StarLayout tests assume.
        QCOMPARE(form->size(), QSize(518, 373));
        QCOMPARE(form->font().pixelSize(), 11);
        DiagramView *chart = form->myChart();
        // The star is laid out for the canvas size, and place is called with that size below.
        QCOMPARE(form->laidOutFor(), QSize(chart->canvasWidth(), chart->canvasHeight()));
        QCOMPARE(form->topoAddresses(), (QStringList{"127.0.0.80\n127.0.0.81", "127.0.0.74", "127.0.0.75", "127.0.0.76"}));
        QCOMPARE(form->topoNames(), (QStringList{"cdp-a\ncdp-b/2", "nbr-wan-74", "", "nbr-acc-76"}));

        const QList<DiagramObject *> objects = chart->diagram()->objects();
        // One device object, then for each neighbour its object, its local label and its remote
        // label, in table order: 1 + 4 * 3 = 13.
        QCOMPARE(objects.size(), 1 + 4 * 3);
        const StarLayout::Star star = StarLayout::place(form->laidOutFor().width(), form->laidOutFor().height(), 4);
        DiagramObject *device = objects[0];
        QCOMPARE(device->text(), QStringLiteral("nbr-core-70\n127.0.0.70"));
        QCOMPARE(device->imageIndex(), 0);
        QCOMPARE((StarLayout::Box{device->left(), device->top(), device->width(), device->height()}), star.device);
        // Image 0 is the device's picture and image 1 is every neighbour's; labels carry index -1,
        // which means no picture.
        QCOMPARE(chart->diagram()->image(0).size(), QSize(40, 40));
        QCOMPARE(chart->diagram()->image(1).size(), QSize(40, 40));

        const QStringList texts{"cdp-a\ncdp-b/2\n127.0.0.80\n127.0.0.81", "nbr-wan-74\n127.0.0.74", "\n127.0.0.75",
                                "nbr-acc-76\n127.0.0.76"};
        const QStringList locals{"Gi1/0/1", "Gi1/0/3", "Gi1/0/4", "Gi1/0/6"};
        // The third neighbour has no remote port, so its label text is empty.
        const QStringList remotes{"Gi0/1\nGi0/2", "Serial0/0", "", "127.0.0.93"};
        const QList<DiagramConnection *> lines = chart->diagram()->connections();
        // One line per neighbour, each running from the device to the neighbour's link point 0.
        QCOMPARE(lines.size(), 4);
        auto boxOf = [](const DiagramObject *o) { return StarLayout::Box{o->left(), o->top(), o->width(), o->height()}; };
        for (int k = 0; k < 4; ++k) {
            DiagramObject *neighbour = objects[1 + 3 * k];
            DiagramObject *local = objects[2 + 3 * k];
            DiagramObject *remote = objects[3 + 3 * k];
            QCOMPARE(neighbour->text(), texts[k]);
            QCOMPARE(neighbour->imageIndex(), 1);
            QCOMPARE(neighbour->textVertical(), Diagram::TextVertical::Below);
            QCOMPARE(neighbour->textHorizontal(), Diagram::TextHorizontal::Left);
            QCOMPARE(boxOf(neighbour), star.neighbours[size_t(k)].object);
            QCOMPARE(local->text(), locals[k]);
            QCOMPARE(local->imageIndex(), -1);
            QCOMPARE(boxOf(local), star.neighbours[size_t(k)].localLabel);
            QCOMPARE(remote->text(), remotes[k]);
            QCOMPARE(boxOf(remote), star.neighbours[size_t(k)].remoteLabel);
            QCOMPARE(lines[k]->source(), device);
            QCOMPARE(lines[k]->destination(), neighbour);
            QCOMPARE(lines[k]->sourcePoint(), star.neighbours[size_t(k)].deviceLinkPoint);
            QCOMPARE(lines[k]->destinationPoint(), 0);
        }
        // The first neighbour, on the right, leaves from point 6, and the last, above the device,
        // from point 3, as in the four-neighbour rows of the layout test.
        QCOMPARE(lines[0]->sourcePoint(), 6);
        QCOMPARE(lines[3]->sourcePoint(), 3);
    }

    // A star of sixteen neighbours reaches above and left of the canvas's
    // corner in a window of the first size: every object can still be
    // scrolled to, and the view starts at the top-left of the drawing.
    void everyObjectOfALargeStarCanBeReached()
    {
        // Sixteen neighbours put the local labels on the 150 px ring and carry the star past the
        // chart's top-left corner, so parts of it lie at negative coordinates.
        IfTableColumns table = emptyIfTable(16);
        for (int r = 0; r < 16; ++r) {
            table[IfColumn::PortName][size_t(r)] = QStringLiteral("Gi1/0/%1").arg(r + 1);
            table[IfColumn::NeighbourId][size_t(r)] = QStringLiteral("nbr-%1").arg(r + 1);
            table[IfColumn::NeighbourIp][size_t(r)] = QStringLiteral("127.0.1.%1").arg(r + 1);
            table[IfColumn::NeighbourPort][size_t(r)] = QStringLiteral("Gi0/1");
        }
        session().ifTable = table;
        session().ifCount = 16;
        openIfTableForm(*m_main);
        TDisplayTopology *form = openTopology();
        QVERIFY(form);
        DiagramView *view = form->myChart();
        const QList<DiagramObject *> objects = view->diagram()->objects();
        QCOMPARE(objects.size(), 1 + 16 * 3);
        QRectF drawing;
        for (const DiagramObject *object : objects)
            drawing |= object->sceneBoundingRect();
        // Guards the premise: if the layout stopped reaching past the corner, this test would no
        // longer check scrolling to negative positions.
        QVERIFY2(drawing.top() < 0 && drawing.left() < 0, "the star no longer reaches beyond the corner");
        // The scene rectangle has to cover the whole drawing, negative part included, or scrolling
        // could not reach it.
        QVERIFY(view->diagram()->sceneRect().contains(drawing));
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
        QVERIFY(visible.contains(drawing.topLeft()));
        // The scroll bars are checked with a retry, because they appear only after the view has
        // been laid out.
        QTRY_VERIFY(view->verticalScrollBar()->isVisible() && view->horizontalScrollBar()->isVisible());
    }

    // Later changes of the table do not change a drawing already made; a
    // table without neighbours, or without a device address, draws the
    // device alone, without text.
    void drawnOnceFromTheTable()
    {
        openIfTableForm(*m_main);
        TDisplayTopology *first = openTopology();
        QVERIFY(first);
        // Empties the neighbour columns and the device address after the first drawing. Hiding and
        // showing the window must not draw it again, so it keeps its 13 objects.
        session().ifTable = emptyIfTable(6);
        session().mgmtAddr = UdpAddress();
        first->hide();
        first->show();
        QCOMPARE(first->myChart()->diagram()->objects().size(), 13);
        TDisplayTopology *second = openTopology();
        QVERIFY(second);
        const QList<DiagramObject *> objects = second->myChart()->diagram()->objects();
        // The second window, drawn from the emptied session, holds only the device, with empty
        // text and no lines.
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects[0]->text(), QString());
        QVERIFY(second->myChart()->diagram()->connections().isEmpty());
    }

    // The expected address is the text after the object's first line feed; the port label has no
    // line feed and is handed over whole.
    void doubleClickOpensTelnet_data()
    {
        QTest::addColumn<QString>("objectText");
        QTest::addColumn<QString>("telnetIp");
        QTest::newRow("neighbour") << "nbr-wan-74\n127.0.0.74" << "127.0.0.74";
        QTest::newRow("neighbour without a name") << "\n127.0.0.75" << "127.0.0.75";
        QTest::newRow("managed device") << "nbr-core-70\n127.0.0.70" << "127.0.0.70";
        QTest::newRow("two CDP neighbours") << "cdp-a\ncdp-b/2\n127.0.0.80\n127.0.0.81"
                                            << "cdp-b/2\n127.0.0.80\n127.0.0.81";
        QTest::newRow("port label") << "127.0.0.93" << "127.0.0.93";
    }
    void doubleClickOpensTelnet()
    {
        QFETCH(QString, objectText);
        QFETCH(QString, telnetIp);
        openIfTableForm(*m_main);
        TDisplayTopology *form = openTopology();
        QVERIFY(form);
        DiagramObject *object = objectWithText(form, objectText);
        QVERIFY(object);
        doubleClick(form, object);
        // The terminal opens through the event loop, hence the retry. The session then points at
        // the new form at once and marks it active a little later.
        QTRY_COMPARE(telnetWindows(m_main).size(), 1);
        QCOMPARE(session().telnetIp, telnetIp);
        TTelnetForm *telnet = telnetWindows(m_main).first();
        QCOMPARE(session().telnetForm.data(), telnet);
        QTRY_COMPARE(session().activeTelForm.data(), telnet);
        QCOMPARE(telnet->address(), telnetIp);
    }

    void doubleClickWithoutAnAddressDoesNothing()
    {
        openIfTableForm(*m_main);
        TDisplayTopology *form = openTopology();
        QVERIFY(form);
        // The empty canvas: nothing is selected.
        DiagramView *view = form->myChart();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
        // A neighbour whose name has no address line after it.
        DiagramObject *remote = objectWithText(form, QStringLiteral("Gi0/1\nGi0/2"));
        QVERIFY(remote);
        // Rewrites the first remote label so its only line feed comes last, which yields no
        // address.
        remote->setText(QStringLiteral("name only\n"));
        doubleClick(form, remote);
        // Lets any queued opening run before checking that no terminal appeared.
        QCoreApplication::processEvents();
        QVERIFY(telnetWindows(m_main).isEmpty());
        QVERIFY(session().telnetIp.isEmpty());
    }

    void twoWindows()
    {
        TIfTableForm *table = openIfTableForm(*m_main);
        TDisplayTopology *first = openTopology();
        TDisplayTopology *second = openTopology();
        QVERIFY(first && second && first != second);
        // The session keeps the newest topology window and treats it as the active one.
        QCOMPARE(session().displayTopology.data(), second);
        QCOMPARE(session().activeTopology.data(), second);
        QCOMPARE(second->myChart()->diagram()->objects().size(), first->myChart()->diagram()->objects().size());
        // Both drawings come from the same unchanged table, so they match object by object in text
        // and position.
        for (int i = 0; i < first->myChart()->diagram()->objects().size(); ++i) {
            const DiagramObject *a = first->myChart()->diagram()->objects()[i];
            const DiagramObject *b = second->myChart()->diagram()->objects()[i];
            QCOMPARE(a->text(), b->text());
            QCOMPARE(a->pos(), b->pos());
        }
        // Deleting in one leaves the other alone.
        DiagramObject *neighbour = objectWithText(second, QStringLiteral("nbr-wan-74\n127.0.0.74"));
        neighbour->setSelected(true);
        second->myChart()->setFocus();
        QTest::keyClick(second->myChart(), Qt::Key_Delete);
        // Delete removes the selected neighbour and its line but leaves its two labels: 13 - 1 =
        // 12 objects and 4 - 1 = 3 lines.
        QCOMPARE(second->myChart()->diagram()->objects().size(), 12);
        QCOMPARE(second->myChart()->diagram()->connections().size(), 3);
        QCOMPARE(first->myChart()->diagram()->objects().size(), 13);

        // A click makes a window the active one; closing it leaves none.
        QTest::mouseClick(first->myChart()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // Making the first topology window active leaves the active table unchanged.
        QCOMPARE(session().activeTopology.data(), first);
        QCOMPARE(session().activeIfTable.data(), table);
        first->close();
        // Closing takes effect through the event loop; displayTopology still keeps the second
        // window.
        QTRY_VERIFY(!session().activeTopology);
        QCOMPARE(session().displayTopology.data(), second);
    }
};

QTEST_MAIN(TestTopologyWindow)
#include "test_topology_window.moc"
