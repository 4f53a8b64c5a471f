// The trace dialog and the conduct of a trace with a scripted hop probe (no
// ICMP): the dialog's list editing, Enter rules and messages; the states a
// trace goes through and the refusal while one runs; the result window's
// list, status text, progress bar and drawing; closing windows at each
// phase; a trace whose window has closed never reaching a newer trace's
// window; a host name traced at its address; a double-click opening a
// terminal. The hops the scripts name are loopback addresses where no agent
// listens, so their resolution finds nothing, quickly.
#include "scriptedecho.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/diagram/diagramcanvas.h"
#include "snmp/ctarget.h"
#include "snmp/snmpengine.h"
#include "telnet/ttelnetform.h"
#include "trace/tracecommands.h"
#include "trace/traceconductor.h"
#include "trace/tracerun.h"
#include "trace/ttraceform.h"
#include "trace/ttracingresult.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

const uint32_t HopA = ipv4(127, 0, 0, 110);
const uint32_t HopB = ipv4(127, 0, 0, 111);
const uint32_t Target = ipv4(127, 0, 0, 119);
const QString TargetText = QStringLiteral("127.0.0.119");
const QString CommunityHint = QStringLiteral("(Enter community string here)");
const QString AddressHint = QStringLiteral("(Enter Ip Address to Be Traced)");

enum class Press { TraceButton, EnterInAddress };

// A double-click as a user makes one: the first click selects.
void doubleClick(QWidget *widget, const QPoint &at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// The messages shown since the last call.
QStringList takeMessages()
{
    const QStringList shown = Messages::recorded();
    Messages::startRecording();
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Press)

class TestTraceDialog final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> m_main;
    TTraceForm *m_dialog = nullptr;
    std::shared_ptr<EchoScript> m_script;

    TraceConductor *conductor() const { return m_dialog->conductor(); }

    TTracingResult *window() const { return qobject_cast<TTracingResult *>(session().tracingResult.data()); }

    QList<TTracingResult *> windows() const
    {
        QList<TTracingResult *> all;
        for (QMdiSubWindow *sub : m_main->mdiArea()->subWindowList()) {
            if (auto *w = qobject_cast<TTracingResult *>(sub->widget()))
                all << w;
        }
        return all;
    }

    void useScript(std::shared_ptr<EchoScript> script)
    {
        m_script = std::move(script);
        conductor()->setEchoFactory([script = m_script] { return std::make_unique<ScriptedEcho>(script); });
    }

    // Fills the dialog and presses Trace.
    void trace(const QString &address, const QStringList &communities = {QStringLiteral("public")})
    {
        m_dialog->comList()->clear();
        m_dialog->comList()->addItems(communities);
        m_dialog->ipIpt()->setText(address);
        m_dialog->traceOkClick();
    }

    QStringList listRows(const TTracingResult *w) const
    {
        QStringList rows;
        for (int i = 0; i < w->trList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = w->trList()->topLevelItem(i);
            rows << item->text(0) + ' ' + item->text(1) + ' ' + item->text(2);
        }
        return rows;
    }

    bool idle() const
    {
        return !conductor()->traceTimer()->isActive() && !session().traceDone && !session().pathFound
            && !conductor()->probeRunning();
    }

    // Closes a result window as the user does.
    static void closeWindow(TTracingResult *w)
    {
        QPointer<TTracingResult> guard(w);
        w->close();
        QTRY_VERIFY(!guard);
    }

private Q_SLOTS:
    void initTestCase()
    {
        SnmpEngine::start();
        Messages::startRecording();
        // A silent hop costs 4 x 50 ms per community.
        CTarget::setDefaultTimeout(5);
    }

    void init()
    {
        Session &s = session();
        s.trace.clear();
        s.traceDone = false;
        s.pathFound = false;
        s.drawPending = 0;
        s.hopCount = 0;
        m_main = std::make_unique<TMainForm>();
        m_dialog = new TTraceForm(m_main.get());
        installTraceCommands(*m_main, *m_dialog);
        m_main->show();
        takeMessages();
        auto script = std::make_shared<EchoScript>();
        script->answer(1, HopA);
        script->answer(2, HopB, 1);
        script->answer(3, Target);
        useScript(script);
    }

    void cleanup()
    {
        if (m_script)
            m_script->release();
        for (TTracingResult *w : windows())
            w->close();
        // No worker of this test outlives it.
        QTRY_VERIFY_WITH_TIMEOUT(!conductor()->probeRunning(), 10000);
        m_main.reset();
        m_dialog = nullptr;
    }

    void theCommandShowsTheDialog()
    {
        m_main->command(CommandId::GraphicalTracing)->trigger();
        QTRY_VERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Graphical Tracing Options"));
        QVERIFY(m_dialog->isModal() || m_dialog->windowModality() != Qt::NonModal);
        QCOMPARE(m_dialog->comIpt()->text(), CommunityHint);
        QCOMPARE(m_dialog->ipIpt()->text(), AddressHint);
        for (QWidget *w : m_dialog->findChildren<QWidget *>()) {
            if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QWidget *>(w->parent())->inherits("QAbstractScrollArea"))
                QVERIFY2(!w->accessibleName().isEmpty() || w->inherits("QLabel"), w->metaObject()->className());
        }
        m_dialog->close();
    }

    // The community list: Add and Enter add the text as it is, Clear
    // empties only the field, a double-click deletes the selected entry,
    // focus empties the fields, Cancel resets everything.
    void listEditing()
    {
        QLineEdit *field = m_dialog->comIpt();
        field->setText(QStringLiteral(" public "));
        m_dialog->addStr()->click();
        QTest::keyClick(field, Qt::Key_Return);
        field->setText(CommunityHint);
        m_dialog->addStr()->click();
        field->clear();
        m_dialog->addStr()->click();
        QListWidget *list = m_dialog->comList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral(" public "));
        QCOMPARE(list->item(1)->text(), QStringLiteral(" public "));
        QCOMPARE(list->item(2)->text(), CommunityHint);

        field->setText(QStringLiteral("x"));
        m_dialog->clearStr()->click();
        QVERIFY(field->text().isEmpty());
        QCOMPARE(list->count(), 3);

        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        list->clearSelection();
        list->setCurrentItem(nullptr);
        const QRect below(0, list->visualItemRect(list->item(2)).bottom() + 5, 10, 10);
        doubleClick(list->viewport(), below.center());
        QCOMPARE(list->count(), 3);
        doubleClick(list->viewport(), list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->count(), 2);

        m_dialog->ipIpt()->setText(QStringLiteral("10.0.0.1"));
        m_dialog->activateWindow();
        m_dialog->ipIpt()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(m_dialog->ipIpt()->text().isEmpty());

        m_dialog->traceCancel()->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(list->count(), 0);
        QCOMPARE(field->text(), CommunityHint);
        QCOMPARE(m_dialog->ipIpt()->text(), AddressHint);
        QVERIFY(takeMessages().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("communities");
        QTest::addColumn<QString>("community");
        QTest::addColumn<QString>("address");
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("message");
        const QStringList pub{QStringLiteral("public")};
        QTest::newRow("no community, no address") << QStringList() << "x" << "" << Press::TraceButton
                                                  << "Community string null or error!";
        QTest::newRow("no community") << QStringList() << "x" << TargetText << Press::TraceButton
                                      << "Community string null or error!";
        QTest::newRow("no address") << pub << "x" << "" << Press::TraceButton << "Ip address null or error!";
        QTest::newRow("address placeholder") << pub << "x" << AddressHint << Press::TraceButton
                                             << "Ip Address error or invalid!";
        QTest::newRow("not an address") << pub << "x" << "10.1.300.4" << Press::TraceButton
                                        << "Ip Address error or invalid!";
        QTest::newRow("Enter, no community") << QStringList() << "x" << TargetText << Press::EnterInAddress
                                             << "Community string null or error!";
        QTest::newRow("Enter with the community field empty")
            << pub << "" << TargetText << Press::EnterInAddress << "";
    }

    // Every refused trace action leaves the dialog open, no trace running
    // and the session's community list empty.
    void refusals()
    {
        QFETCH(QStringList, communities);
        QFETCH(QString, community);
        QFETCH(QString, address);
        QFETCH(Press, press);
        QFETCH(QString, message);
        session().communityList = QStringList{QStringLiteral("left over")};
        m_main->runCommand(CommandId::GraphicalTracing);
        QTRY_VERIFY(m_dialog->isVisible());
        m_dialog->comList()->clear();
        m_dialog->comList()->addItems(communities);
        m_dialog->comIpt()->setText(community);
        m_dialog->ipIpt()->setText(address);
        if (press == Press::TraceButton)
            m_dialog->traceOk()->click();
        else
            QTest::keyClick(m_dialog->ipIpt(), Qt::Key_Return);
        QCOMPARE(takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(m_dialog->isVisible());
        QVERIFY(windows().isEmpty());
        QVERIFY(idle());
        QCOMPARE(m_script->probes.load(), 0);
        if (!message.isEmpty())
            QVERIFY(session().communityList.isEmpty());
        if (message == QLatin1String("Ip Address error or invalid!")) {
            QCOMPARE(session().traceIp, address);
            QVERIFY(session().localAddr.isEmpty());
        }
        m_dialog->close();
    }

    // Enter in the address field traces when the community field has text.
    void enterTraces()
    {
        m_main->runCommand(CommandId::GraphicalTracing);
        QTRY_VERIFY(m_dialog->isVisible());
        m_dialog->comList()->addItem(QStringLiteral("public"));
        m_dialog->comIpt()->setText(QStringLiteral("public"));
        m_dialog->ipIpt()->setText(TargetText);
        QTest::keyClick(m_dialog->ipIpt(), Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(window());
        QCOMPARE(session().communityList, QStringList{QStringLiteral("public")});
        QTRY_VERIFY_WITH_TIMEOUT(window()->statusText() == QLatin1String("End"), 20000);
    }

    // A whole trace: the list grows while the probe runs, then the
    // resolution runs with the progress bar over status panel 1, and the
    // path is drawn: this computer, two devices, the destination.
    void wholeTrace()
    {
        m_script->holdAtTtl = 3;
        trace(TargetText);
        TTracingResult *w = window();
        QVERIFY(w);
        QCOMPARE(session().activeTracingResult.data(), w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tracing Result"));
        QCOMPARE(w->statusText(), QStringLiteral("Tracing..."));
        QVERIFY(conductor()->traceTimer()->isActive());
        QCOMPARE(conductor()->traceTimer()->interval(), 5);
        QCOMPARE(w->trList()->headerItem()->text(1), QStringLiteral("Ip Address"));
        QTRY_COMPARE(listRows(w), QStringList({"1 127.0.0.110 < 1ms", "2 127.0.0.111 1ms"}));
        QCOMPARE(session().hopCount, 2);
        QCOMPARE(m_script->destination.load(), Target);

        // The probe is still running: a second trace is refused.
        trace(TargetText);
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("Last tracing is running, please wait.")});

        m_script->release();
        QTRY_COMPARE(listRows(w).size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(w->statusText() == QLatin1String("Drawing..."), 5000);
        // The drawing may grow a scroll bar; S stands at half the height the
        // chart had when the path was drawn.
        const int top = w->myTraceChart()->canvasHeight() / 2;
        QProgressBar *bar = w->progressBar();
        QVERIFY(bar);
        QVERIFY(!w->panelRect().isNull());
        QCOMPARE(bar->geometry(), w->panelRect());
        QCOMPARE(bar->parentWidget(), w->statusBar1());
        QCOMPARE(bar->maximum(), 400);
        QVERIFY(bar->value() >= 40);
        QVERIFY(session().pathFound);
        QVERIFY(session().traceDone);
        QVERIFY(!conductor()->traceTimer()->isActive());
        QCOMPARE(session().drawPending, 1);

        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("End"), 20000);
        QVERIFY(bar->isHidden());
        QCOMPARE(bar->value(), 0);
        QVERIFY(idle());

        const QList<DiagramObject *> objects = w->myTraceChart()->diagram()->objects();
        QCOMPARE(objects.size(), 1 + 2 * 4 + 1);
        QCOMPARE(QPoint(objects[0]->left(), objects[0]->top()), QPoint(100, top));
        QCOMPARE(objects[0]->imageIndex(), 0);
        QCOMPARE(objects[1]->text(), QStringLiteral("127.0.0.110"));
        QCOMPARE(objects[1]->imageIndex(), 1);
        QCOMPARE(QPoint(objects[5]->left(), objects[5]->top()), QPoint(640, top));
        QCOMPARE(objects.last()->text(), TargetText);
        QCOMPARE(objects.last()->left(), 840);
        QCOMPARE(w->myTraceChart()->diagram()->connections().size(), 3);
        // The hops were asked (and were silent): the session describes the last.
        QCOMPARE(session().mgmtAddr.get_printable(), std::string("127.0.0.111"));

        // A new trace may start while the drawing stays.
        trace(TargetText);
        QVERIFY(window() != w);
        QCOMPARE(windows().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(window()->statusText(), QStringLiteral("End"), 20000);
        QCOMPARE(w->myTraceChart()->diagram()->objects().size(), 10);
    }

    void nothingToResolve_data()
    {
        QTest::addColumn<bool>("firstIsDestination");
        QTest::newRow("destination at TTL 1") << true;
        QTest::newRow("only the first hop answers") << false;
    }

    // Without a usable hop beyond the first nothing is resolved or drawn,
    // and new traces are refused until the window closes.
    void nothingToResolve()
    {
        QFETCH(bool, firstIsDestination);
        auto script = std::make_shared<EchoScript>();
        script->answer(1, firstIsDestination ? Target : HopA);
        useScript(script);
        trace(TargetText);
        TTracingResult *w = window();
        QTRY_VERIFY(session().traceDone && !conductor()->traceTimer()->isActive());
        QVERIFY(!session().pathFound);
        if (firstIsDestination) {
            QCOMPARE(listRows(w), QStringList{"1 127.0.0.119 < 1ms"});
            QCOMPARE(script->probes.load(), 1);
        } else {
            QCOMPARE(script->probes.load(), 30);
            QCOMPARE(listRows(w).first(), QStringLiteral("1 127.0.0.110 < 1ms"));
            QCOMPARE(listRows(w).at(1), QStringLiteral("2 * Request time out"));
        }
        QCOMPARE(w->statusText(), QStringLiteral("Tracing..."));
        QVERIFY(!w->progressBar());
        QVERIFY(w->myTraceChart()->diagram()->objects().isEmpty());

        trace(TargetText);
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("Last tracing is running, please wait.")});
        QCOMPARE(windows().size(), 1);
        closeWindow(w);
        QVERIFY(idle());
        QVERIFY(!session().tracingResult);
        trace(TargetText);
        QVERIFY(takeMessages().isEmpty());
        QVERIFY(window());
    }

    // No ICMP socket: the message, an empty list under the new
    // destination, nothing resolved.
    void noIcmpSocket()
    {
        conductor()->setEchoFactory([] { return std::unique_ptr<HopEcho>(); });
        trace(TargetText);
        QTRY_COMPARE(Messages::recorded(), QStringList{QStringLiteral("Unable to open ICMP file!")});
        QTRY_VERIFY(!conductor()->traceTimer()->isActive());
        QVERIFY(!session().pathFound);
        QVERIFY(window()->trList()->topLevelItemCount() == 0);
        QVERIFY(window()->myTraceChart()->diagram()->objects().isEmpty());
    }

    // Closing the window while the probe runs ends the trace: the probe
    // stops at its next hop and nothing of it reaches the next trace.
    void closeWhileProbing()
    {
        m_script->holdAtTtl = 2;
        trace(TargetText);
        TTracingResult *first = window();
        QTRY_VERIFY(m_script->holding.load());
        closeWindow(first);
        QVERIFY(!conductor()->traceTimer()->isActive());
        QVERIFY(!session().traceDone);
        // Its probe has not ended yet.
        trace(TargetText);
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("Last tracing is running, please wait.")});
        QVERIFY(windows().isEmpty());
        m_script->release();
        QTRY_VERIFY(!conductor()->probeRunning());
        QCOMPARE(m_script->probes.load(), 2);
        QVERIFY(idle());

        auto script = std::make_shared<EchoScript>();
        script->answer(1, HopB);
        script->answer(2, Target);
        useScript(script);
        trace(TargetText);
        QTRY_COMPARE_WITH_TIMEOUT(window()->statusText(), QStringLiteral("End"), 20000);
        QCOMPARE(listRows(window()), QStringList({"1 127.0.0.111 < 1ms", "2 127.0.0.119 < 1ms"}));
    }

    // Closing the window while the hops are resolved: the worker is asked
    // to stop, a new trace may start at once, and when the old worker ends
    // it neither draws into the new window nor changes its trace.
    void closeWhileResolving()
    {
        CTarget::setDefaultTimeout(40);
        trace(TargetText, {QStringLiteral("public"), QStringLiteral("private")});
        TTracingResult *first = window();
        QTRY_COMPARE_WITH_TIMEOUT(first->statusText(), QStringLiteral("Drawing..."), 5000);
        const std::shared_ptr<TraceRun> old = session().trace;
        closeWindow(first);
        QVERIFY(old->stopRequested());
        QCOMPARE(session().drawPending, 0);
        QVERIFY(idle());

        auto script = std::make_shared<EchoScript>();
        script->holdAtTtl = 1;
        script->answer(1, HopB);
        script->answer(2, Target);
        useScript(script);
        trace(TargetText);
        TTracingResult *second = window();
        QVERIFY(second);
        QVERIFY(takeMessages().isEmpty());
        // The old worker ends within one request of the stop.
        QTRY_VERIFY_WITH_TIMEOUT(old.use_count() == 1, 10000);
        QVERIFY(conductor()->traceTimer()->isActive());
        QVERIFY(!session().traceDone);
        QCOMPARE(second->statusText(), QStringLiteral("Tracing..."));
        QVERIFY(second->myTraceChart()->diagram()->objects().isEmpty());
        CTarget::setDefaultTimeout(5);
        script->release();
        QTRY_COMPARE_WITH_TIMEOUT(second->statusText(), QStringLiteral("End"), 20000);
        QCOMPARE(second->myTraceChart()->diagram()->objects().size(), 1 + 4 + 1);
    }

    // Closing an older window leaves the trace that runs alone.
    void closingAnOlderWindow()
    {
        trace(TargetText);
        TTracingResult *first = window();
        QTRY_COMPARE_WITH_TIMEOUT(first->statusText(), QStringLiteral("End"), 20000);
        m_script = std::make_shared<EchoScript>();
        m_script->holdAtTtl = 2;
        m_script->answer(1, HopA);
        m_script->answer(2, Target);
        useScript(m_script);
        trace(TargetText);
        TTracingResult *second = window();
        QTRY_VERIFY(m_script->holding.load());
        closeWindow(first);
        QCOMPARE(window(), second);
        QVERIFY(conductor()->traceTimer()->isActive());
        m_script->release();
        QTRY_COMPARE_WITH_TIMEOUT(second->statusText(), QStringLiteral("End"), 20000);
    }

    // A host name is looked up once, off the GUI thread, and traced at its
    // address; the destination keeps the name as typed.
    void hostName()
    {
        auto script = std::make_shared<EchoScript>();
        script->answer(1, ipv4(127, 0, 0, 1));
        useScript(script);
        trace(QStringLiteral("localhost"));
        QTRY_VERIFY_WITH_TIMEOUT(window() != nullptr, 10000);
        QTRY_VERIFY(session().traceDone);
        QCOMPARE(script->destination.load(), ipv4(127, 0, 0, 1));
        QCOMPARE(session().traceIp, QStringLiteral("localhost"));
        QCOMPARE(listRows(window()), QStringList{"1 127.0.0.1 < 1ms"});
        QVERIFY(takeMessages().isEmpty());
    }

    // A double-click on a drawn object opens a terminal to its text;
    // on an empty part of the drawing it does nothing.
    void doubleClickOpensTelnet()
    {
        trace(TargetText);
        TTracingResult *w = window();
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("End"), 20000);
        DiagramView *chart = w->myTraceChart();
        m_main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!session().telnetForm);
        DiagramObject *device = chart->diagram()->objects().at(5);
        QCOMPARE(device->text(), QStringLiteral("127.0.0.111"));
        const QPoint at = chart->mapFromScene(QPointF(device->left() + 20, device->top() + 20));
        QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(session().telnetForm);
        QCOMPARE(session().telnetIp, QStringLiteral("127.0.0.111"));
        QCOMPARE(qobject_cast<TTelnetForm *>(session().telnetForm.data())->address(), QStringLiteral("127.0.0.111"));
        qobject_cast<QWidget *>(session().telnetForm.data())->close();
    }

    // The progress bar stays as wide as panel 1 when the window is resized
    // while the hops are resolved.
    void resizeKeepsTheBar()
    {
        CTarget::setDefaultTimeout(30);
        trace(TargetText);
        TTracingResult *w = window();
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("Drawing..."), 5000);
        const int width = w->panelRect().width();
        w->parentWidget()->resize(w->parentWidget()->size() + QSize(120, 40));
        QCOMPARE(w->progressBar()->width(), width);
        CTarget::setDefaultTimeout(5);
        closeWindow(w);
    }
};

QTEST_MAIN(TestTraceDialog)
#include "test_trace_dialog.moc"
