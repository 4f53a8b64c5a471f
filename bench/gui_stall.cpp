// The longest stall of the GUI thread: a timer that should fire every
// 2 ms records the largest gap between its ticks while (1) a connection to
// the 1200-port lab device runs until its table window is shown and (2) a
// table window of 5000 rows opens. Goal: under 50 ms each.
//
// Run by hand with the lab started (python3 tests/lab/lab.py start):
//   QT_QPA_PLATFORM=offscreen ./build/bin/bench-gui-stall [ADDRESS]
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Measures the largest interval between ticks of a fast timer.
class StallProbe final : public QObject
{
public:
    StallProbe()
    {
        m_timer.setInterval(2);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_worst = 0;
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_worst / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_worst = 0;
};

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString address = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("127.0.0.18");
    Messages::startRecording();
    auto *main = new TMainForm;
    auto *dialog = new TSnmpOptForm(main);
    installConnectCommands(*main, *dialog);
    main->resize(1280, 900);
    main->show();
    waitFor([] { return false; }, 200);

    StallProbe probe;
    QElapsedTimer clock;

    // 1. A connection to the big device, until its table window is shown.
    dialog->comIpt()->setText(QStringLiteral("public"));
    dialog->addStrClick();
    dialog->ipIpt()->setText(address);
    probe.start();
    clock.start();
    dialog->optOkClick();
    const bool shown = waitFor([] { return qobject_cast<TIfTableForm *>(session().ifTableForm.data()); }, 120000);
    waitFor([] { return false; }, 100);
    const double connectStall = probe.stop();
    std::printf("connection to %s: %s in %.1f s, %d rows; longest GUI stall %.1f ms\n", qPrintable(address),
                shown ? "table shown" : "NO TABLE", clock.elapsed() / 1000.0, session().ifCount, connectStall);

    // 2. A table window of 5000 rows.
    Session &s = session();
    s.ifCount = 5000;
    s.ifTable = emptyIfTable(5000);
    for (int r = 0; r < 5000; ++r) {
        s.ifTable[0][size_t(r)] = QStringLiteral("GigabitEthernet%1/0/%2").arg(r / 48 + 1).arg(r % 48 + 1);
        s.ifTable[1][size_t(r)] = QStringLiteral("up");
        s.ifTable[2][size_t(r)] = QStringLiteral("uplink to access switch %1").arg(r);
        s.ifTable[5][size_t(r)] = QStringLiteral("10.%1.%2.1\n10.%1.%2.2").arg(r / 256).arg(r % 256);
    }
    probe.start();
    clock.start();
    openIfTableForm(*main);
    waitFor([] { return false; }, 300);
    const double openStall = probe.stop();
    std::printf("5000-row table window: longest GUI stall %.1f ms\n", openStall);

    delete main;
    return shown && connectStall < 50 && openStall < 50 ? 0 : 1;
}
