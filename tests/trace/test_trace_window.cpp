// Graphical Tracing as the user runs it, inside the host namespace of
// tracelab.py, probing with real ICMP through r1, r2 and the layer-3 switch
// to dst: the hop list, the drawing with every name and port at its place,
// what the session holds afterwards, a silent router, a destination one hop
// away, and closing the window while the hops are resolved.
//
// With TNM_TRACE_SCREENSHOT=FILE.png (and a real display) the first test
// saves a screenshot of the screen once the path is drawn.
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/diagram/diagramcanvas.h"
#include "snmp/ctarget.h"
#include "snmp/snmpengine.h"
#include "trace/tracecommands.h"
#include "trace/traceconductor.h"
#include "trace/tracerun.h"
#include "trace/ttraceform.h"
#include "trace/ttracingresult.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

const QString Lab = QStringLiteral(TNM_SOURCE_DIR "/tests/trace/tracelab.py");
const QString Destination = QStringLiteral("10.200.4.2");

bool lab(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{Lab} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList takeMessages()
{
    const QStringList shown = Messages::recorded();
    Messages::startRecording();
    return shown;
}

struct Placed
{
    QPoint at;
    QString text;
    friend bool operator==(const Placed &a, const Placed &b) { return a.at == b.at && a.text == b.text; }
};

char *toString(const Placed &p)
{
    return qstrdup(qPrintable(QStringLiteral("(%1, %2) \"%3\"").arg(p.at.x()).arg(p.at.y()).arg(p.text)));
}

} // namespace

class TestTraceWindow final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> m_main;
    TTraceForm *m_dialog = nullptr;

    TTracingResult *window() const { return qobject_cast<TTracingResult *>(session().tracingResult.data()); }

    void trace(const QString &address)
    {
        m_main->runCommand(CommandId::GraphicalTracing);
        QTRY_VERIFY(m_dialog->isVisible());
        m_dialog->comList()->clear();
        m_dialog->comList()->addItems({QStringLiteral("public"), QStringLiteral("s3cret")});
        m_dialog->ipIpt()->setText(address);
        m_dialog->traceOkClick();
    }

    QStringList rows(const TTracingResult *w) const
    {
        QStringList list;
        for (int i = 0; i < w->trList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = w->trList()->topLevelItem(i);
            list << item->text(0) + ' ' + item->text(1) + ' ' + (item->text(2).endsWith("ms") ? "ms" : item->text(2));
        }
        return list;
    }

    static QList<Placed> placed(const TTracingResult *w)
    {
        QList<Placed> list;
        for (const DiagramObject *o : w->myTraceChart()->diagram()->objects())
            list << Placed{QPoint(o->left(), o->top()), o->text()};
        return list;
    }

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
        if (!lab({QStringLiteral("variant"), QStringLiteral("base")}))
            QSKIP("the trace lab is not up (tests/trace/tracelab.py up)");
        Messages::startRecording();
        CTarget::setDefaultTimeout(20);
        m_main = std::make_unique<TMainForm>();
        m_dialog = new TTraceForm(m_main.get());
        installTraceCommands(*m_main, *m_dialog);
        m_main->resize(1400, 700);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->conductor()->probeRunning(), 20000);
        lab({QStringLiteral("variant"), QStringLiteral("base")});
    }

    void cleanupTestCase()
    {
        m_main.reset();
    }

    void wholePath()
    {
        trace(Destination);
        TTracingResult *w = window();
        QVERIFY(w);
        QVERIFY(!m_dialog->isVisible());
        w->parentWidget()->resize(1300, 420);
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("Drawing..."), 15000);
        // The drawing may grow a scroll bar; S stands at half the height the
        // chart had when the path was drawn.
        const int top = w->myTraceChart()->canvasHeight() / 2;
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("End"), 30000);
        QCOMPARE(rows(w), QStringList({"1 10.200.1.1 ms", "2 10.200.2.2 ms", "3 10.200.3.2 ms", "4 10.200.4.2 ms"}));
        QVERIFY(takeMessages().isEmpty());

        auto at = [top](int left, int dy, const char *text) { return Placed{QPoint(left, top + dy), text}; };
        const QList<Placed> expected = {
            at(100, 0, "10.200.1.2"),
            at(330, 0, "10.200.1.1"), at(330, 80, "tr-r1"), at(220, 40, "Gi0/0"), at(410, 40, "Gi0/1"),
            at(640, 0, "10.200.2.2"), at(640, 80, "tr-r2"), at(530, 40, "Gi0/0/1"), at(720, 40, "Gi0/0/2"),
            at(950, 0, "10.200.3.2"), at(950, 80, "tr-l3sw"), at(840, 40, "Gi1/0/1"), at(1030, 40, "Gi1/0/2"),
            at(1150, 0, "10.200.4.2"),
        };
        QCOMPARE(placed(w), expected);
        QCOMPARE(w->myTraceChart()->diagram()->connections().size(), 4);

        // The session describes the last hop asked: the switch, its target
        // left on the VLAN 20 bridge (SNMPv1, community public@20).
        const Session &s = session();
        QCOMPARE(s.localAddr, QStringLiteral("10.200.1.2"));
        QCOMPARE(s.mgmtAddr.get_printable(), std::string("10.200.3.2"));
        QCOMPARE(s.devVendor, QStringLiteral("Cisco"));
        QCOMPARE(s.devOsType, QStringLiteral("IOS"));
        QCOMPARE(s.devClass, 0);
        QCOMPARE(s.mgmtTarget.get_readcommunity(), std::string("public@20"));
        QCOMPARE(s.mgmtTarget.get_version(), version1);
        QCOMPARE(s.prevHopIp, QStringLiteral("10.200.4.1"));
        QCOMPARE(s.communityList, QStringList({QStringLiteral("public"), QStringLiteral("s3cret")}));

        const QString shot = qEnvironmentVariable("TNM_TRACE_SCREENSHOT");
        if (!shot.isEmpty()) {
            m_main->showMaximized();
            w->parentWidget()->showMaximized();
            QTRY_VERIFY(w->parentWidget()->isMaximized());
            QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
            QCoreApplication::processEvents();
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        }
    }

    // r2 sends no time-exceeded: its hop is "*", skipped by the resolution;
    // r1 finds no egress toward "*", so the switch after it looks for the
    // address the previous trace left.
    void silentRouter()
    {
        QVERIFY(lab({QStringLiteral("variant"), QStringLiteral("silent-r2")}));
        session().prevHopIp = QStringLiteral("10.200.3.1");
        trace(Destination);
        TTracingResult *w = window();
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(), QStringLiteral("End"), 30000);
        QCOMPARE(rows(w), QStringList({"1 10.200.1.1 ms", "2 * Request time out", "3 10.200.3.2 ms",
                                       "4 10.200.4.2 ms"}));
        QStringList texts;
        for (const Placed &p : placed(w))
            texts << p.text;
        QCOMPARE(texts, QStringList({"10.200.1.2", "10.200.1.1", "tr-r1", "Gi0/0", "", "*", "", "", "",
                                     "10.200.3.2", "tr-l3sw", "Gi1/0/1", "Gi1/0/2", "10.200.4.2"}));
        QCOMPARE(session().prevHopIp, QStringLiteral("10.200.4.1"));
    }

    // The destination answers the first probe: one row, nothing resolved,
    // and no new trace until the window is closed.
    void destinationOneHopAway()
    {
        trace(QStringLiteral("10.200.1.1"));
        TTracingResult *w = window();
        QTRY_VERIFY_WITH_TIMEOUT(session().traceDone && !m_dialog->traceTimer()->isActive(), 10000);
        QCOMPARE(rows(w), QStringList{"1 10.200.1.1 ms"});
        QCOMPARE(w->statusText(), QStringLiteral("Tracing..."));
        QVERIFY(w->myTraceChart()->diagram()->objects().isEmpty());
        trace(Destination);
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("Last tracing is running, please wait.")});
        QCOMPARE(window(), w);
        m_dialog->close();
        closeWindow(w);
        QVERIFY(!session().traceDone);
    }

    // Closing the window while the hops are resolved: the worker stops, a
    // new trace starts at once and is drawn alone.
    void closeWhileResolving()
    {
        CTarget::setDefaultTimeout(60);
        trace(Destination);
        TTracingResult *first = window();
        QTRY_COMPARE_WITH_TIMEOUT(first->statusText(), QStringLiteral("Drawing..."), 15000);
        const std::shared_ptr<TraceRun> old = session().trace;
        closeWindow(first);
        QVERIFY(old->stopRequested());
        CTarget::setDefaultTimeout(20);
        trace(Destination);
        TTracingResult *second = window();
        QVERIFY(second);
        QVERIFY(takeMessages().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(old.use_count() == 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(second->statusText(), QStringLiteral("End"), 30000);
        QCOMPARE(second->myTraceChart()->diagram()->objects().size(), 14);
        QCOMPARE(placed(second).at(10).text, QStringLiteral("tr-l3sw"));
    }
};

QTEST_MAIN(TestTraceWindow)
#include "test_trace_window.moc"
