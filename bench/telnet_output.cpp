// Times 1 MiB of device output arriving at a telnet terminal window in small
// reads, from the first byte sent until all of it is in the window's box and
// the box has been drawn at its end. A server thread on 127.0.0.1 plays the
// device: it sends a long "show running-config" with CR LF line ends in
// blocks of 64 to 512 bytes (sizes from a fixed seed), as a device's TCP
// stack hands them out. The window is the program's own TTelnetForm, which
// connects through the real client and socket.
//
// Three runs each:
//   paced   each block goes out only after the window has taken the one
//           before, so every block is one read of its own (the worst case:
//           one event-loop turn per block);
//   stream  blocks go out back to back and the client reads what is there;
//   paced, terminal without window: the paced run with no window, which
//           is what the hand-over between the threads costs by itself.
//
// Run by hand after a build (no display needed):
//   build/bin/bench-telnet-output [runs]
// It prints, per run and way of sending, the reads, the time until all text
// was appended and until it was shown, and whether the box holds exactly
// the text sent (no line lost, none added).
#include "core/session.h"
#include "platform/telnet/telnetclient.h"
#include "telnet/telnetterminal.h"
#include "telnet/ttelnetform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype kOutputSize = 1024 * 1024;
constexpr int kMinBlock = 64;
constexpr int kMaxBlock = 512;
constexpr int kDeadlineMs = 60000;
const char kPrompt[] = "R1#";

// About 1 MiB of a switch's configuration, CR LF after every line and the
// prompt at the end.
QByteArray deviceOutput()
{
    QByteArray out;
    out.reserve(kOutputSize + 4096);
    out += "Building configuration...\r\n\r\nCurrent configuration : 1048576 bytes\r\n";
    for (int n = 0; out.size() < kOutputSize - 200; ++n) {
        const QByteArray port = QByteArray::number(n / 48 + 1) + "/0/" + QByteArray::number(n % 48 + 1);
        out += "!\r\ninterface GigabitEthernet" + port + "\r\n";
        out += " description uplink to access switch " + QByteArray::number(n) + " room "
               + QByteArray::number(100 + n % 300) + "\r\n";
        out += " switchport access vlan " + QByteArray::number(10 + n % 90) + "\r\n";
        out += " switchport mode access\r\n spanning-tree portfast\r\n";
        if (n % 3 == 0)
            out += " ip address 10." + QByteArray::number(n % 250) + ".1.1 255.255.255.0\r\n";
        out += " no shutdown\r\n";
    }
    out += "!\r\nend\r\n\r\n";
    out += kPrompt;
    return out;
}

// What the box must hold: every line end one "\n".
QString shownText(const QByteArray &output)
{
    return QString::fromLatin1(output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The device: one connection, the output in blocks, then the connection is
// left open (a device waits at its prompt).
class DeviceThread final : public QThread
{
public:
    DeviceThread(const QByteArray &output, bool paced)
        : m_output(output)
        , m_paced(paced)
    {
        QRandomGenerator random(20240610);
        for (qsizetype at = 0; at < m_output.size();) {
            const qsizetype size = qMin<qsizetype>(random.bounded(kMinBlock, kMaxBlock + 1), m_output.size() - at);
            m_blocks.append(size);
            at += size;
        }
    }

    quint16 port() const { return m_port.load(); }
    qsizetype blockCount() const { return m_blocks.size(); }
    // Blocks whose last byte is a CR with the LF opening the next block.
    int splitLineEnds() const
    {
        int count = 0;
        qsizetype at = 0;
        for (qsizetype size : m_blocks) {
            at += size;
            if (at < m_output.size() && m_output.at(at - 1) == '\r' && m_output.at(at) == '\n')
                ++count;
        }
        return count;
    }

    void waitUntilListening() { m_listening.acquire(); }
    void startSending() { m_go.release(); }
    // Called by the window's side for every read it handled.
    void delivered(qsizetype bytes)
    {
        m_delivered.fetch_add(bytes);
        m_progress.release();
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_port.store(server.serverPort());
        m_listening.release();
        if (!server.waitForNewConnection(kDeadlineMs))
            return;
        QTcpSocket *peer = server.nextPendingConnection();
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!m_go.tryAcquire(1, kDeadlineMs))
            return;
        qsizetype sent = 0;
        for (qsizetype size : std::as_const(m_blocks)) {
            peer->write(m_output.constData() + sent, size);
            sent += size;
            while (peer->bytesToWrite() > 0)
                if (!peer->waitForBytesWritten(kDeadlineMs))
                    return;
            while (m_paced && m_delivered.load() < sent)
                if (!m_progress.tryAcquire(1, kDeadlineMs))
                    return;
        }
        // Stay connected until the window is done with the output.
        m_go.tryAcquire(1, kDeadlineMs);
        peer->abort();
    }

private:
    QByteArray m_output;
    bool m_paced;
    QList<qsizetype> m_blocks;
    std::atomic<quint16> m_port{0};
    std::atomic<qsizetype> m_delivered{0};
    QSemaphore m_listening;
    QSemaphore m_go;
    QSemaphore m_progress;
};

int emptyLines(const QString &text)
{
    int count = 0;
    for (QStringView line : QStringView(text).split(u'\n'))
        count += line.isEmpty() ? 1 : 0;
    return count;
}

struct Figures {
    qsizetype reads = 0;
    qint64 appendedMs = -1;
    qint64 shownMs = -1;
    bool exact = false;
    int blankLines = 0;
};

enum class Mode { Paced, Stream, PacedNoWindow };

const char *modeName(Mode mode)
{
    switch (mode) {
    case Mode::Paced:
        return "paced";
    case Mode::Stream:
        return "stream";
    case Mode::PacedNoWindow:
        return "paced, terminal without window";
    }
    return "";
}

// Runs the event loop until done() holds or the deadline passes; done() is
// checked between events, as cheaply as the event loop allows.
void runUntil(const std::function<bool()> &done, const QElapsedTimer &clock)
{
    QTimer poll;
    poll.setInterval(1);
    QEventLoop loop;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > kDeadlineMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
}

Figures runOnce(const QByteArray &output, const QString &expected, Mode mode, DeviceThread &device)
{
    Figures figures;
    device.start();
    device.waitUntilListening();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(device.port());

    // The window connects when shown; the bare terminal when told to.
    std::unique_ptr<TTelnetForm> form;
    std::unique_ptr<TelnetTerminal> bare;
    TelnetTerminal *terminal = nullptr;
    if (mode == Mode::PacedNoWindow) {
        bare = std::make_unique<TelnetTerminal>();
        terminal = bare.get();
        terminal->open(address);
    } else {
        session().telnetIp = address;
        form = std::make_unique<TTelnetForm>();
        form->resize(form->sizeHint());
        form->show();
        terminal = form->terminal();
    }
    TelnetClient *client = terminal->client();
    QElapsedTimer wait;
    wait.start();
    while (client->state() != TelnetClient::State::Connected && wait.elapsed() < kDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    qsizetype received = 0;
    const bool paced = mode != Mode::Stream;
    QObject::connect(client, &TelnetClient::dataReceived, client, [&](const QByteArray &data) {
        ++figures.reads;
        received += data.size();
        if (paced)
            device.delivered(data.size());
    });
    QPlainTextEdit *box = form ? form->telnetTxt() : nullptr;
    auto done = [&] {
        return received == output.size()
               && (!box || box->document()->lastBlock().text() == QLatin1String(kPrompt));
    };

    QElapsedTimer clock;
    clock.start();
    device.startSending();
    runUntil(done, clock);
    if (done()) {
        figures.appendedMs = clock.elapsed();
        if (box) {
            // Shown: scrolled to the end and drawn.
            QCoreApplication::processEvents();
            box->viewport()->repaint();
            if (box->verticalScrollBar()->value() == box->verticalScrollBar()->maximum())
                figures.shownMs = clock.elapsed();
        }
    }
    if (box) {
        const QString text = box->toPlainText();
        figures.exact = text == expected;
        figures.blankLines = emptyLines(text) - emptyLines(expected);
    }

    device.startSending(); // lets the device hang up
    device.wait();
    form.reset();
    bare.reset();
    QCoreApplication::processEvents();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 20) : 3;

    const QByteArray output = deviceOutput();
    const QString expected = shownText(output);
    std::printf("device output: %lld bytes, %lld lines\n", qlonglong(output.size()),
                qlonglong(output.count("\r\n")));
    int failures = 0;
    for (Mode mode : {Mode::Paced, Mode::Stream, Mode::PacedNoWindow}) {
        for (int run = 1; run <= runs; ++run) {
            DeviceThread device(output, mode != Mode::Stream);
            const Figures f = runOnce(output, expected, mode, device);
            std::printf("%s, run %d: %lld blocks (%d CR LF split), %lld reads (%.0f bytes each), appended %lld ms",
                        modeName(mode), run, qlonglong(device.blockCount()), device.splitLineEnds(),
                        qlonglong(f.reads), f.reads ? double(output.size()) / double(f.reads) : 0.0,
                        qlonglong(f.appendedMs));
            if (mode != Mode::PacedNoWindow) {
                std::printf(", shown %lld ms, box %s", qlonglong(f.shownMs), f.exact ? "exact" : "DIFFERS");
                if (!f.exact)
                    std::printf(" (%d blank lines too many)", f.blankLines);
                if (!f.exact || f.shownMs < 0)
                    ++failures;
            } else if (f.appendedMs < 0) {
                ++failures;
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}
