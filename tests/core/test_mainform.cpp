// The main window and the connection road, as a user drives them: menus
// and their enabling, the connect dialog's messages, a connection to a
// simulated device ending in its table window and a silent device. (The
// single-instance refusal is in tests/platform/test_singleinstance.cpp.)
#include "support/labdevices.h"

#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/desktopapps.h"
#include "connect/connectionevents.h"
#include "snmp/connection.h"
#include "snmp/ctarget.h"
#include "snmp/snmpengine.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// All tests share one TMainForm and its connect dialog, made in initTestCase and deleted in
// cleanupTestCase. QtTest runs the slots in declaration order, so session state and windows left
// by one test reach the next. That is why several tests close tables or reset
// session().ifTableForm before they start.
class TestMainForm final : public QObject
{
    Q_OBJECT

    TMainForm *m_main = nullptr;
    // Parented to m_main, so it is deleted with the main window and never separately.
    TSnmpOptForm *m_dialog = nullptr;

    void fillDialog(const QStringList &communities, const QString &address)
    {
        // Cancel first clears what earlier tests left in the dialog. Each community is then typed
        // and added in turn, as the Add button would. The address is set last, without pressing
        // OK.
        m_dialog->optCancelClick();
        for (const QString &community : communities) {
            m_dialog->comIpt()->setText(community);
            m_dialog->addStrClick();
        }
        m_dialog->ipIpt()->setText(address);
    }

private Q_SLOTS:
    void initTestCase()
    {
        CTarget::setDefaultTimeout(30);
        Messages::startRecording();
        m_main = new TMainForm;
        m_dialog = new TSnmpOptForm(m_main);
        installConnectCommands(*m_main, *m_dialog);
        // The window is shown and exposed before any test, because geometry, focus and
        // accessibility checks below need a real on-screen layout.
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }
    void cleanupTestCase() { delete m_main; }
    // Restarting the recording per test means Messages::recorded() holds only the messages of the
    // current test.
    void init() { Messages::startRecording(); }

    void captionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("open table") << "&Open Interface Table" << "Ctrl+O";
        QTest::newRow("save table") << "&Save Current Interface Table" << "Ctrl+S";
        QTest::newRow("open document") << "Ope&n Configuration Document" << "Ctrl+N";
        QTest::newRow("print") << "&Print Current Configuration Document" << "Ctrl+P";
        QTest::newRow("undo") << "&Undo" << "Ctrl+Z";
        QTest::newRow("redo") << "&Redo" << "Ctrl+Y";
        QTest::newRow("delete") << "&Delete" << "Ctrl+D";
        QTest::newRow("find") << "&Find..." << "Ctrl+F";
        QTest::newRow("replace") << "R&eplace" << "Ctrl+R";
        QTest::newRow("fonts") << "Set F&onts..." << "Ctrl+Alt+S";
        QTest::newRow("search table") << "Search &Interface Table" << "Ctrl+I";
        QTest::newRow("help") << "&Contents" << "F1";
        QTest::newRow("connect") << "&Configuration and Interface Table Analysis" << "";
        QTest::newRow("about") << "&About Talvex Network Management" << "";
    }
    void captionsAndShortcuts()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        // Actions are looked up by their full caption, including the mnemonic ampersand. An empty
        // expected shortcut means the action has none, since an empty QKeySequence converts to an
        // empty string.
        QAction *action = m_main->action(caption);
        QVERIFY2(action, qPrintable(caption));
        QCOMPARE(action->shortcut().toString(), shortcut);
    }

    void startsReady()
    {
        QCOMPARE(m_main->windowTitle(), QString("Talvex Network Management v1.0.1"));
        QCOMPARE(m_main->statusText(), QString("Ready for connection"));
        // All six top-level menus must exist by caption; the names are shown as the failure
        // message.
        for (const char *menu : {"&File", "&Edit", "&Analysis", "&Window", "&Sample", "&Help"})
            QVERIFY2(m_main->menu(menu), menu);
    }

    void tableCommandsFollowTheActiveTable()
    {
        m_main->updateMenus();
        for (const char *caption : {"&Close Interface Table", "Save Current Interface Table &As...",
                                    "Search &Interface Table", "&Display Topology", "&Export to EXCEL"})
            QVERIFY2(!m_main->action(caption)->isEnabled(), caption);
        // A zero-row table with ifCount 0 is enough for openIfTableForm to open a window and make
        // it the active table.
        session().ifTable = emptyIfTable(0);
        session().ifCount = 0;
        TIfTableForm *table = openIfTableForm(*m_main);
        QVERIFY(session().activeIfTable == table);
        m_main->updateMenus();
        for (const char *caption : {"&Close Interface Table", "Save Current Interface Table &As...",
                                    "Search &Interface Table", "&Display Topology", "&Export to EXCEL"})
            QVERIFY2(m_main->action(caption)->isEnabled(), caption);
        // Saving needs a workbook behind the table.
        QVERIFY(!m_main->action("&Save Current Interface Table")->isEnabled());
        m_main->action("&Close Interface Table")->trigger();
        // Closing reaches the session through events, so QTRY_VERIFY keeps the event loop running
        // until activeIfTable is cleared.
        QTRY_VERIFY(!session().activeIfTable);
        m_main->updateMenus();
        QVERIFY(!m_main->action("&Display Topology")->isEnabled());
    }

    void helpSaysWhenTheManualCannotBeShown_data()
    {
        QTest::addColumn<bool>("viewerStarts");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("viewer shows it") << true << QStringList{};
        QTest::newRow("no viewer") << false << QStringList{"Help file error or not exists."};
    }
    void helpSaysWhenTheManualCannotBeShown()
    {
        QFETCH(bool, viewerStarts);
        QFETCH(QStringList, messages);
        QStringList opened;
        // The opener is replaced to record the requested path and report viewerStarts as its
        // result. It is reset with an empty function right after the trigger, so later tests get
        // the real opener back.
        DesktopApps::setOpenerForTesting([&](const QString &path) {
            opened << path;
            return viewerStarts;
        });
        m_main->action("&Contents")->trigger();
        DesktopApps::setOpenerForTesting({});
        QCOMPARE(opened.size(), 1);
        // Exactly one open attempt is made, for the HTML manual. A message appears only when the
        // opener reports failure.
        QVERIFY(opened.first().endsWith("/Talvex Network Management.html"));
        QCOMPARE(Messages::recorded(), messages);
    }

    void menusHoldNoStraySeparators()
    {
        // File: "Print Setup" is followed by "E&xit"; Edit: "&Paste" by "&Delete".
        auto follows = [this](const char *menu, const char *before, const char *after) {
            const QList<QAction *> items = m_main->menu(menu)->actions();
            // The loop stops one short of the end so items[i + 1] is always valid. It returns at
            // the first match of before. A separator between the two items would be an action with
            // empty text and make the check fail. When before is not found at all, the result is
            // false.
            for (int i = 0; i + 1 < items.size(); ++i) {
                if (items[i]->text() == QLatin1String(before))
                    return items[i + 1]->text() == QLatin1String(after);
            }
            return false;
        };
        QVERIFY(follows("&File", "Print Setup", "E&xit"));
        QVERIFY(follows("&Edit", "&Paste", "&Delete"));
    }

    void toolBarTipsAreTheShortHints_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("tip");
        QTest::newRow("open") << "Open a table" << "Open";
        QTest::newRow("save") << "Save current table" << "Save";
        QTest::newRow("save as") << "Save current table as" << "Save current table as";
        QTest::newRow("connect") << "Configuration and interface table analysis"
                                 << "Configuration and interface table analysis";
    }
    void toolBarTipsAreTheShortHints()
    {
        QFETCH(QString, hint);
        QFETCH(QString, tip);
        // Tool buttons are found by an object name built from "button:" and the full hint.
        auto *button = m_main->findChild<QAction *>("button:" + hint);
        QVERIFY(button);
        // The tooltip is the short text, e.g. "Open", while the status tip keeps the whole hint.
        QCOMPARE(button->toolTip(), tip);
        QCOMPARE(button->statusTip(), hint);
        QVERIFY(!button->icon().isNull());
    }

    void statusTextIsReadable()
    {
        // The first QLabel child of the window is taken as the status panel.
        auto *panel = m_main->findChild<QLabel *>();
        QVERIFY(panel);
        m_main->setStatusText("Connecting");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Status"));
        QCOMPARE(accessible->text(QAccessible::Description), QString("Connecting"));
        // The status text is put back, because later tests compare statusText() with "Ready for
        // connection"-era values.
        m_main->setStatusText("Ready for connection");
    }

    void searchShortcutFollowsTheActiveTable()
    {
        // A menu opened while no table is active disables the command; the
        // shortcut must work again as soon as a table is active.
        for (QMdiSubWindow *w : m_main->mdiArea()->subWindowList())
            w->close();
        QTRY_VERIFY(!session().activeIfTable);
        m_main->updateMenus();
        QVERIFY(!m_main->action("Search &Interface Table")->isEnabled());
        session().ifTable = emptyIfTable(0);
        session().ifCount = 0;
        TIfTableForm *table = openIfTableForm(*m_main);
        QVERIFY(session().activeIfTable == table);
        // This check runs without calling updateMenus, so the enabling must follow the table's
        // activation by itself; otherwise the shortcut would stay dead.
        QVERIFY(m_main->action("Search &Interface Table")->isEnabled());
        QVERIFY(m_main->action("&Close Interface Table")->isEnabled());
        table->close();
        QTRY_VERIFY(!session().activeIfTable);
        QVERIFY(!m_main->action("Search &Interface Table")->isEnabled());
    }

    void restoringTheMainWindowKeepsTheActiveTable()
    {
        session().ifTable = emptyIfTable(0);
        session().ifCount = 0;
        TIfTableForm *table = openIfTableForm(*m_main);
        QVERIFY(session().activeIfTable == table);
        m_main->showMinimized();
        // Minimizing and restoring deactivates and reactivates the main window; the active table
        // pointer must survive that round trip.
        m_main->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QVERIFY(session().activeIfTable == table);
        table->close();
        QTRY_VERIFY(!session().activeIfTable);
    }

    void focusFromReactivationKeepsTheTypedText()
    {
        // After a message box closes, the dialog gets the focus back: the
        // address typed stays. Moving into the box by Tab or click empties it.
        m_dialog->ipIpt()->setText("10.1.1.1");
        // The outcome depends only on the focus reason. ActiveWindowFocusReason, as after a
        // message box closes, keeps the typed text. Tab and mouse reasons clear the field they
        // enter.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(m_dialog->ipIpt(), &back);
        QCOMPARE(m_dialog->ipIpt()->text(), QString("10.1.1.1"));
        QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(m_dialog->ipIpt(), &tab);
        QCOMPARE(m_dialog->ipIpt()->text(), QString());
        m_dialog->comIpt()->setText("public");
        QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(m_dialog->comIpt(), &click);
        QCOMPARE(m_dialog->comIpt()->text(), QString());
    }

    void rejectedConnectEndsTheRunningOne()
    {
        // The reset of a rejected Connect drops the connection under way:
        // its progress display must end, not stay on "Connecting".
        fillDialog({"public"}, Lab::Big);
        // The first OK starts a connection to the big device, so the status shows "Connecting".
        m_dialog->optOkClick();
        QCOMPARE(m_main->statusText(), QString("Connecting"));
        fillDialog({}, Lab::Big);
        // The second OK has no community, so it is rejected with a message. Its reset must also
        // end the first connection's progress: status "Ready", bar at 0, dialog timer stopped.
        m_dialog->optOkClick();
        QCOMPARE(Messages::recorded(), QStringList{"Community string null or error!"});
        QCOMPARE(m_main->statusText(), QString("Ready"));
        QCOMPARE(m_main->progressBar()->value(), 0);
        QVERIFY(!m_dialog->myTimer()->isActive());
    }

    void cancelAbandonsTheHostNameLookup()
    {
        // "localhost" is looked up off the GUI thread; Cancel before the
        // answer means no connection at all.
        QSignalSpy ended(&ConnectionEvents::instance(), &ConnectionEvents::probeEnded);
        fillDialog({"public"}, "localhost");
        // "localhost" needs a lookup, so OK returns before any probe starts. Cancel arrives before
        // the answer does.
        m_dialog->optOkClick();
        m_dialog->optCancelClick();
        // The 300 ms wait gives a late lookup answer time to arrive. Neither a connection nor a
        // probeEnded signal may follow.
        QTest::qWait(300);
        QVERIFY(!session().connection);
        QVERIFY(!m_dialog->myTimer()->isActive());
        QCOMPARE(ended.count(), 0);
    }

    void enterDuringALookupIsNotASecondConnect()
    {
        QSignalSpy ended(&ConnectionEvents::instance(), &ConnectionEvents::probeEnded);
        fillDialog({"public"}, "localhost");
        m_dialog->optOkClick();
        // The second OK arrives while the first lookup is still pending and must not start a
        // second probe.
        m_dialog->optOkClick();
        // Nothing answers on 127.0.0.1:161: the probe ends in an error.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Messages::recorded().size(), 1, 10000);
        // The extra wait after the first error lets any second probe's signal or message arrive.
        // The counts must still be exactly one.
        QTest::qWait(300);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(Messages::recorded().size(), 1);
    }

    void dialogValidation_data()
    {
        QTest::addColumn<QStringList>("communities");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("snmpErr");
        QTest::newRow("no community") << QStringList{} << "127.0.0.11" << "Community string null or error!" << 0;
        QTest::newRow("no address") << QStringList{"public"} << "" << "Ip address null or error!" << 0;
        // 300 is out of range for an octet, so the address is rejected, and this case sets snmpErr
        // to 100 where the other two leave it 0.
        QTest::newRow("bad address") << QStringList{"public"} << "127.0.0.300" << "Ip Address error or invalid!" << 100;
    }
    void dialogValidation()
    {
        QFETCH(QStringList, communities);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(int, snmpErr);
        fillDialog(communities, address);
        m_dialog->optOkClick();
        QCOMPARE(Messages::recorded(), QStringList{message});
        // Whatever the reason, a rejected Connect leaves the dialog timer stopped and the
        // session's community list empty.
        QCOMPARE(session().snmpErr.load(), snmpErr);
        QVERIFY(!m_dialog->myTimer()->isActive());
        QVERIFY(session().communityList.isEmpty());
    }

    void enterInAddressNeedsACommunityText()
    {
        fillDialog({"public"}, "127.0.0.300");
        m_dialog->comIpt()->clear();
        QTest::keyClick(m_dialog->ipIpt(), Qt::Key_Return);
        QVERIFY(Messages::recorded().isEmpty());
    }

    void connectionOpensTheTableWindow()
    {
        // The first community is wrong, so the connection has to fall through to "public" without
        // raising a message.
        fillDialog({"wrong", "public"}, Lab::IosL3);
        m_dialog->optOkClick();
        QVERIFY(Messages::recorded().isEmpty());
        QCOMPARE(m_main->statusText(), QString("Connecting"));
        QProgressBar *bar = m_main->progressBar();
        QVERIFY(bar);
        // Right after OK, the bar has a maximum of 400 and already stands at 40. It also covers
        // the status bar's progress panel exactly.
        QCOMPARE(bar->maximum(), 400);
        QCOMPARE(bar->value(), 40);
        QCOMPARE(bar->geometry(), m_main->progressPanel()->geometry());
        // The cast makes the wait succeed only once session().ifTableForm holds a TIfTableForm; up
        // to 30 s is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TIfTableForm *>(session().ifTableForm.data()), 30000);
        auto *table = qobject_cast<TIfTableForm *>(session().ifTableForm.data());
        QTRY_COMPARE(table->windowTitle(), QString("Interface Table - tx-core-01"));
        // A Cisco connection goes on with its configuration upload.
        QCOMPARE(m_main->statusText(), QString("Connecting"));
        // After the table window opens, the bar stands at 360 of 400 while the upload goes on,
        // though the dialog timer has already stopped.
        QCOMPARE(bar->value(), 360);
        QVERIFY(!m_dialog->myTimer()->isActive());
    }

    void routerTableHasNoVlanColumn()
    {
        // The form left by the previous test is dropped, so the wait below can only see this
        // connection's window.
        session().ifTableForm = nullptr;
        fillDialog({"public"}, Lab::Router);
        m_dialog->optOkClick();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TIfTableForm *>(session().ifTableForm.data()), 30000);
        auto *table = qobject_cast<TIfTableForm *>(session().ifTableForm.data());
        QTRY_COMPARE(table->windowTitle(), QString("Interface Table - edge-rtr-1"));
        // Row 0 holds the headings. Column 6 is "Ip Address" and column 7 is empty, so the router
        // gets no VLAN column.
        QCOMPARE(table->gridCell(0, 6), QString("Ip Address"));
        QCOMPARE(table->gridCell(0, 7), QString());
        QCOMPARE(table->gridCell(1, 1), QString("Gi0/0/0"));
        QCOMPARE(table->gridCell(1, 3), QString("WAN to carrier-a"));
        QCOMPARE(table->gridCell(1, 6), QString("127.0.14.1"));
        // The data runs from row 1 to row 7 and row 8 is empty, so the router shows exactly seven
        // interfaces.
        QCOMPARE(table->gridCell(7, 0), QString("7"));
        QCOMPARE(table->gridCell(8, 0), QString());
    }

    void newConnectWhileTheLastOneRuns()
    {
        // The 1200-port device takes seconds; connecting to the layer-2
        // switch meanwhile must give one window, of the layer-2 switch only.
        session().ifTableForm = nullptr;
        // The window count is taken first, so the check at the end can prove that exactly one
        // window was added.
        const int windowsBefore = m_main->mdiArea()->subWindowList().size();
        fillDialog({"public"}, Lab::Big);
        m_dialog->optOkClick();
        // A shared_ptr to the big connection keeps its flags readable after session().connection
        // is replaced by the next Connect.
        const std::shared_ptr<Connection> big = session().connection;
        QVERIFY(big);
        // Its fillers are at work when the next Connect comes (unless the
        // probe failed on a loaded machine).
        QTRY_VERIFY_WITH_TIMEOUT(big->fillersStarted.load() || big->snmpErr != 0, 120000);
        fillDialog({"public"}, Lab::Layer2);
        m_dialog->optOkClick();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TIfTableForm *>(session().ifTableForm.data()), 30000);
        auto *table = qobject_cast<TIfTableForm *>(session().ifTableForm.data());
        const QString title = table->windowTitle();
        QVERIFY2(!title.contains("big"), qPrintable(title));
        // The layer-2 switch's row count is kept, to show later that the big device's late results
        // did not grow the table.
        const int rows = session().ifCount;
        QVERIFY(rows < 100);
        // The big device's workers end, and their notices are dropped.
        QTRY_VERIFY_WITH_TIMEOUT(big->ifTableFilled.load() || !big->fillersStarted, 120000);
        // Processing events delivers any notices the big device's workers queued on their way out,
        // so the checks below would see them if they were not dropped.
        QCoreApplication::processEvents();
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), windowsBefore + 1);
        QCOMPARE(session().ifCount, rows);
        // The row just after the last interface must stay empty. Rows are offset by one because of
        // the heading row.
        QCOMPARE(table->gridCell(rows + 1, 0), QString());
        QCOMPARE(m_main->statusText(), QString("Ready"));
    }

    void generalDeviceEndsReady()
    {
        // A device that is not Cisco has no configuration upload, so the status must come back to
        // "Ready" with the bar at 0.
        fillDialog({"public"}, Lab::Layer2);
        m_dialog->optOkClick();
        QTRY_COMPARE_WITH_TIMEOUT(m_main->statusText(), QString("Ready"), 30000);
        QCOMPARE(m_main->progressBar()->value(), 0);
        auto *table = qobject_cast<TIfTableForm *>(session().ifTableForm.data());
        QVERIFY(table);
        QTRY_VERIFY(table->windowTitle().startsWith("Interface Table - "));
    }

    void bulkOptionFollowsTheVersion()
    {
        // Unticked at start and after Cancel, usable only while "V2" is
        // selected, and reached by Tab right after the neighbour option.
        m_dialog->optCancelClick();
        QCheckBox *bulk = m_dialog->bulkCheck();
        QCOMPARE(bulk->text(), QString("Use bulk requests (SNMP V2 only)"));
        QCOMPARE(bulk->accessibleName(), bulk->text());
        QVERIFY(!bulk->isChecked());
        QVERIFY(!bulk->isEnabled());
        // Index 1 of the version box is the V2 entry. Switching away disables the option but keeps
        // its tick, and switching back shows the tick again; only Cancel clears it.
        m_dialog->verBox()->setCurrentIndex(1);
        QVERIFY(bulk->isEnabled());
        bulk->setChecked(true);
        m_dialog->verBox()->setCurrentIndex(0);
        QVERIFY(!bulk->isEnabled());
        m_dialog->verBox()->setCurrentIndex(1);
        QVERIFY(bulk->isChecked());
        m_dialog->optCancelClick();
        QVERIFY(!bulk->isChecked());
        QVERIFY(!bulk->isEnabled());
        QWidget *next = m_dialog->nbCheck()->nextInFocusChain();
        // Widgets that take no Tab focus, such as labels, are skipped. The first Tab-focusable
        // widget after the neighbour option must be the bulk option.
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, static_cast<QWidget *>(bulk));
    }

    void bulkOptionReadsTheTableInBulk()
    {
        // The same version 2 connection without and with the option: the
        // same table, with far fewer requests when ticked.
        IfTableColumns tables[2];
        long requests[2] = {0, 0};
        for (int ticked = 0; ticked < 2; ++ticked) {
            fillDialog({"public"}, Lab::Huawei);
            m_dialog->verBox()->setCurrentIndex(1);
            m_dialog->bulkCheck()->setChecked(ticked == 1);
            // Requests are counted as the engine's total before and after each run, so traffic
            // from earlier tests does not count.
            const long before = SnmpEngine::instance().requestsSent();
            m_dialog->optOkClick();
            QVERIFY(session().connection);
            QCOMPARE(session().connection->road.bulkChosen(), ticked == 1);
            QTRY_COMPARE_WITH_TIMEOUT(m_main->statusText(), QString("Ready"), 30000);
            QVERIFY(Messages::recorded().isEmpty());
            // The count is taken after the status is "Ready", so it covers the whole table read.
            requests[ticked] = SnmpEngine::instance().requestsSent() - before;
            tables[ticked] = session().ifTable;
        }
        QCOMPARE(tables[1], tables[0]);
        // Both runs must give identical tables. The bulk run must use fewer than a third of the
        // requests, e.g. 30 in bulk against 100 without passes, while 40 against 100 fails.
        QVERIFY2(requests[1] * 3 < requests[0],
                 qPrintable(QString("%1 requests in bulk, %2 without").arg(requests[1]).arg(requests[0])));
    }

    void silentDeviceIsReported()
    {
        fillDialog({"public"}, Lab::Silent);
        m_dialog->optOkClick();
        // A device that never answers ends with a single connection error message within 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(Messages::recorded(),
                                  QStringList{"SNMP connection error!Please check the community strings and "
                                              "local network connectivity."},
                                  30000);
        QCOMPARE(m_main->statusText(), QString("Ready"));
        QVERIFY(!m_dialog->myTimer()->isActive());
        // The connection error must leave no timer running: neither the dialog's timer nor the
        // main window's configuration timer.
        QVERIFY(!m_main->confTimer()->isActive());
    }
};

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
