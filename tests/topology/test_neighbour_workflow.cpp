// "Show Neighbor Information" as the user drives it against the simulated
// devices: the connect dialog's road through the neighbour search to the
// table window, the star drawn from it and a double-click that opens a
// terminal to a neighbour; a switch's connection that ends with "Ready";
// and an older connection's search that ends after a newer Connect and
// changes nothing the newer one shows.
#include "support/labdevices.h"

#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "discovery/neighbourstate.h"
#include "discovery/neighbourtiming.h"
#include "platform/diagram/diagramcanvas.h"
#include "snmp/connection.h"
#include "telnet/ttelnetform.h"
#include "topology/tdisplaytopology.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>

namespace {

template <class Form>
QList<Form *> windowsOf(TMainForm *main)
{
    QList<Form *> windows;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        if (auto *form = qobject_cast<Form *>(sub->widget()))
            windows << form;
    }
    return windows;
}

DiagramObject *objectWithText(TDisplayTopology *form, const QString &text)
{
    for (DiagramObject *object : form->myChart()->diagram()->objects()) {
        if (object->text() == text)
            return object;
    }
    return nullptr;
}

bool gridShows(const TIfTableForm *table, const QString &text)
{
    for (int r = 0; r < table->gridRowCount(); ++r)
        for (int c = 0; c < table->gridColumnCount(); ++c)
            if (table->gridCell(r, c) == text)
                return true;
    return false;
}

} // namespace

class TestNeighbourWorkflow final : public QObject
{
    Q_OBJECT

    TMainForm *m_main = nullptr;
    TSnmpOptForm *m_dialog = nullptr;

    void connectThroughDialog(const QString &address, bool neighbours)
    {
        m_dialog->comList()->clear();
        m_dialog->comList()->addItems({QStringLiteral("public"), QStringLiteral("n2nd")});
        m_dialog->ipIpt()->setText(address);
        m_dialog->nbCheck()->setChecked(neighbours);
        m_dialog->optOkClick();
    }

    TIfTableForm *waitForTable(int count = 1)
    {
        if (!QTest::qWaitFor([&] { return windowsOf<TIfTableForm>(m_main).size() == count; }, 40000))
            return nullptr;
        return windowsOf<TIfTableForm>(m_main).last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Messages::startRecording();
        CTarget::setDefaultTimeout(30);
        NeighbourTiming timing;
        timing.vlanPauseMs = 100;
        timing.routerPauseMs = 300;
        timing.arpWaitMs = 1500;
        NeighbourTiming::setDefaults(timing);
        m_main = new TMainForm;
        m_dialog = new TSnmpOptForm(m_main);
        installConnectCommands(*m_main, *m_dialog);
        m_main->resize(1400, 1000);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }
    void cleanupTestCase() { delete m_main; }
    void cleanup()
    {
        m_main->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }

    void routerStarAndTelnet()
    {
        connectThroughDialog(Lab::NbrRouter, true);
        TIfTableForm *table = waitForTable();
        QVERIFY(table);
        QVERIFY(gridShows(table, QStringLiteral("127.0.0.74")));
        QVERIFY(gridShows(table, QStringLiteral("Serial0/0")));
        QVERIFY(gridShows(table, QStringLiteral("cdp-r.lab.example")));
        // The neighbour that knows only the second community answers after
        // the pause; its cells still reach the session's table, from which
        // the star is drawn.
        QTRY_VERIFY_WITH_TIMEOUT(session().ifTable[IfColumn::NeighbourPort][4]
                                     == QStringLiteral("GigabitEthernet0/0/2"),
                                 10000);

        m_main->runCommand(CommandId::DisplayTopology);
        QCOMPARE(windowsOf<TDisplayTopology>(m_main).size(), 1);
        TDisplayTopology *star = windowsOf<TDisplayTopology>(m_main).first();
        QVERIFY(QTest::qWaitForWindowExposed(star));
        QCOMPARE(star->topoAddresses(), (QStringList{"127.0.0.75", "127.0.0.74", "127.0.0.87", "127.0.0.77",
                                                     "127.0.0.76"}));
        QVERIFY(objectWithText(star, QStringLiteral("nbr-edge-71\n127.0.0.71")));
        QVERIFY(objectWithText(star, QStringLiteral("GigabitEthernet0/0/2")));

        DiagramObject *neighbour = objectWithText(star, QStringLiteral("nbr-wan-74\n127.0.0.74"));
        QVERIFY(neighbour);
        neighbour->setSelected(true);
        QTest::mouseDClick(star->myChart()->viewport(), Qt::LeftButton, {},
                           star->myChart()->mapFromScene(neighbour->pos() + QPointF(50, 30)));
        QTRY_COMPARE(windowsOf<TTelnetForm>(m_main).size(), 1);
        QCOMPARE(windowsOf<TTelnetForm>(m_main).first()->address(), QStringLiteral("127.0.0.74"));
    }

    // Not Cisco: the connection ends with the table window and "Ready".
    void switchConnectionEndsReady()
    {
        connectThroughDialog(Lab::NbrL2, true);
        TIfTableForm *table = waitForTable();
        QVERIFY(table);
        QVERIFY(gridShows(table, QStringLiteral("nbr-wan-74")));
        QCOMPARE(m_main->statusText(), QStringLiteral("Ready"));
        QCOMPARE(m_main->progressBar()->value(), 0);
    }

    void olderSearchChangesNothing()
    {
        connectThroughDialog(Lab::NbrRouter, true);
        QVERIFY(QTest::qWaitFor([] { return session().connection && session().connection->neighbours; }, 30000));
        const std::shared_ptr<Connection> older = session().connection.get();
        connectThroughDialog(Lab::NbrL2, false);
        TIfTableForm *table = waitForTable();
        QVERIFY(table);
        QVERIFY(QTest::qWaitFor(
            [&] { return older->neighbours->hasSearchEnded() && older->neighbours->dataWorkersRunning() == 0; },
            30000));
        QCoreApplication::processEvents();
        QCOMPARE(windowsOf<TIfTableForm>(m_main).size(), 1);
        QCOMPARE(session().devSysName, QStringLiteral("nbr-floor-72"));
        for (const QString &address : session().ifTable[IfColumn::NeighbourIp])
            QVERIFY(address.isEmpty());
        QVERIFY(!gridShows(table, QStringLiteral("127.0.0.75")));
        // The older search did its work, in its own table only.
        QCOMPARE(older->neighbours->cell(0, IfColumn::NeighbourIp), QStringLiteral("127.0.0.75"));
    }

    // A Connect rejected for its input while the search runs drops that
    // connection: its progress ends at once and its table never opens.
    void rejectedConnectEndsTheSearchsProgress()
    {
        connectThroughDialog(Lab::NbrL2, true);
        QVERIFY(QTest::qWaitFor([] { return session().connection && session().connection->neighbours; }, 30000));
        const std::shared_ptr<Connection> dropped = session().connection.get();
        QCOMPARE(m_main->statusText(), QStringLiteral("Connecting"));
        m_dialog->comList()->clear();
        m_dialog->optOkClick();
        QCOMPARE(Messages::recorded().last(), QStringLiteral("Community string null or error!"));
        QCOMPARE(m_main->statusText(), QStringLiteral("Ready"));
        QCOMPARE(m_main->progressBar()->value(), 0);
        QVERIFY(QTest::qWaitFor([&] { return dropped->neighbours->hasSearchEnded(); }, 30000));
        QCoreApplication::processEvents();
        QVERIFY(windowsOf<TIfTableForm>(m_main).isEmpty());
    }

    // For a look at the star: the layer-3 switch's drawing, kept on screen
    // until the file named by TNM_SCREENSHOT_DONE exists (for a screenshot
    // of the whole screen taken from outside), or saved as a picture.
    void screenshot()
    {
        connectThroughDialog(Lab::NbrL3, true);
        QVERIFY(waitForTable());
        m_main->runCommand(CommandId::DisplayTopology);
        TDisplayTopology *star = windowsOf<TDisplayTopology>(m_main).value(0);
        QVERIFY(star && QTest::qWaitForWindowExposed(star));
        const QString folder = QStringLiteral(TNM_BIN_DIR "/../screenshots");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_main->grab().save(folder + QStringLiteral("/topology-window.png")));
        const QString done = qEnvironmentVariable("TNM_SCREENSHOT_DONE");
        if (!done.isEmpty())
            QVERIFY(QTest::qWaitFor([&] { return QFile::exists(done); }, 120000));
    }
};

QTEST_MAIN(TestNeighbourWorkflow)
#include "test_neighbour_workflow.moc"
