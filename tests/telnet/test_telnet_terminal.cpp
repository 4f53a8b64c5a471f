// The terminal's working part without a window: what addresses mean, the
// key rules as bytes on the wire, the pause after a sent line, the decoding
// of the device's output and its line ends.
#include "platform/telnet/rawpeer.h"

#include "platform/telnet/telnetclient.h"
#include "telnet/telnetaddress.h"
#include "telnet/telnetterminal.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A raw peer on a free port: the terminal connects with "address:port".
const QHostAddress kPeerAddress{QStringLiteral("127.0.0.49")};

// Sent by the client itself after the bytes a test checks; no key sends it.
const char kMarker[] = "\x01";

// Bytes of a literal, embedded NULs included.
template <qsizetype N>
QByteArray raw(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps every byte written, inner NULs included:
    // raw("old\r\0new") gives 8 bytes, where a plain const char * would stop at the NUL after 4.
    return QByteArray(text, N - 1);
}

// Pairs a raw peer with a terminal and gathers what the terminal signals: echo mirrors the local
// echo, and an erase drops its last character; output joins every received text; reads counts
// received signals, which feed() waits on.
struct PeerSession {
    RawPeer peer{kPeerAddress};
    TelnetTerminal terminal;
    QString echo;
    QString output;
    int reads = 0;
    QString screen; // the output as a box shows it

    // A hold of zero lets each sent line's pause end at once, so tests that are not about the
    // pause see keys leave straight away; the terminal is the context of every connection, so the
    // handlers go with it.
    PeerSession()
    {
        terminal.setLineHold(std::chrono::milliseconds(0));
        QObject::connect(&terminal, &TelnetTerminal::echoed, &terminal,
                         [this](const QString &text) { echo += text; });
        QObject::connect(&terminal, &TelnetTerminal::erased, &terminal, [this] { echo.chop(1); });
        QObject::connect(&terminal, &TelnetTerminal::received, &terminal, [this](const QString &text) {
            output += text;
            ++reads;
        });
        QObject::connect(&terminal, &TelnetTerminal::printed, &terminal,
                         [this](const QString &text, bool fromLineStart) {
                             // Text from the line start replaces the screen's last line:
                             // everything after the last newline is cut, and on a one-line screen
                             // lastIndexOf gives -1, so truncate(0) clears it all. For example,
                             // "one\ncopy 10%" plus "copy 20%" from the line start becomes
                             // "one\ncopy 20%".
                             if (fromLineStart)
                                 screen.truncate(screen.lastIndexOf(u'\n') + 1);
                             screen += text;
                         });
    }

    bool open()
    {
        // The spy exists before open, so a connected signal emitted early still counts; open
        // succeeds once the peer has accepted and connected has fired once, either already or
        // within the wait.
        QSignalSpy connected(terminal.client(), &TelnetClient::connected);
        // The port is given after a colon because the raw peer listens on a free port, not the
        // default.
        terminal.open(QStringLiteral("%1:%2").arg(kPeerAddress.toString()).arg(peer.port()));
        return peer.waitForPeer() && (connected.count() == 1 || connected.wait());
    }

    void type(const QString &keys)
    {
        // Each character goes through typeKey as one key, so \r and \b reach the terminal as Enter
        // and Backspace.
        for (QChar key : keys)
            terminal.typeKey(key);
    }

    // All the terminal has put on the wire so far.
    QByteArray sentSoFar()
    {
        // The marker goes straight through the client, past the terminal's line rules, after every
        // byte the keys produced; a lost marker returns a text that no expected value matches, so
        // the compare fails.
        terminal.client()->sendChar(kMarker[0]);
        return peer.waitForMarker(kMarker).value_or("(marker lost)");
    }

    // Sends each chunk as a read of its own: the next goes once the
    // terminal has taken the one before.
    bool feed(const QByteArrayList &chunks)
    {
        for (const QByteArray &chunk : chunks) {
            // Counting received signals rather than bytes makes each chunk arrive as a read of its
            // own, which the split CR LF and CR NUL rows need; five seconds without a new read
            // fails the feed.
            const int before = reads;
            peer.send(chunk);
            if (!QTest::qWaitFor([&] { return reads > before; }, 5000))
                return false;
        }
        return true;
    }
};

} // namespace

// Drives TelnetAddress parsing and a windowless TelnetTerminal against a raw peer; every slot that
// connects builds its own PeerSession, so no state passes from one test to the next.
class TestTelnetTerminal final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressParsing_data();
    void addressParsing();
    void keyRules_data();
    void keyRules();
    void nothingLeavesBeforeEnter();
    void pauseQueuesKeysInOrder();
    void outputArrivesDuringPause();
    void typingWhileUnconnected();
    void outputIsDecodedAsWindows1252();
    void outputAsLines_data();
    void outputAsLines();
    void refusedAddressFails();
    void malformedAddressFailsWithoutConnecting();
};

void TestTelnetTerminal::addressParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    // Kinds go into the table as plain ints; invalid rows still carry host "" and port 23, but
    // only their kind is compared.
    const int invalid = int(TelnetAddress::Kind::Invalid);
    const int address = int(TelnetAddress::Kind::Address);
    const int name = int(TelnetAddress::Kind::HostName);
    // With no port part the port is 23; a colon or a slash both introduce one.
    QTest::newRow("dotted") << "10.1.1.1" << address << "10.1.1.1" << 23;
    QTest::newRow("blanks around") << " 10.1.1.1 " << address << "10.1.1.1" << 23;
    QTest::newRow("with :port") << "10.1.1.1:2323" << address << "10.1.1.1" << 2323;
    QTest::newRow("with /port") << "10.1.1.1/2001" << address << "10.1.1.1" << 2001;
    QTest::newRow("host name") << "core-sw1" << name << "core-sw1" << 23;
    QTest::newRow("host name with port") << "core-sw1.lab:2323" << name << "core-sw1.lab" << 2323;
    QTest::newRow("empty") << "" << invalid << "" << 23;
    QTest::newRow("three parts") << "10.1.1" << invalid << "" << 23;
    QTest::newRow("five parts") << "10.1.1.1.1" << invalid << "" << 23;
    QTest::newRow("part above 255") << "10.256.1.1" << invalid << "" << 23;
    // A port must lie in 1 to 65535: 0 and 65536 both make the whole address invalid, as does a
    // port with no host before it.
    QTest::newRow("port 0") << "10.1.1.1:0" << invalid << "" << 23;
    QTest::newRow("port above 65535") << "10.1.1.1:65536" << invalid << "" << 23;
    QTest::newRow("port not a number") << "10.1.1.1:telnet" << invalid << "" << 23;
    QTest::newRow("port only") << ":23" << invalid << "" << 23;
}

void TestTelnetTerminal::addressParsing()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, host);
    QFETCH(int, port);
    const TelnetAddress parsed = TelnetAddress::parse(text);
    QCOMPARE(int(parsed.kind), kind);
    // Host and port are checked only for valid kinds, so the filler values in invalid rows never
    // matter.
    if (kind != int(TelnetAddress::Kind::Invalid)) {
        QCOMPARE(parsed.host, host);
        QCOMPARE(int(parsed.port), port);
    }
}

void TestTelnetTerminal::keyRules_data()
{
    QTest::addColumn<QString>("keys"); // \r is Enter, \b is Backspace
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("lineBuf");
    QTest::addColumn<QString>("echo");

    // Backspace drops the last pending byte and the last echoed character; only Enter sends the
    // line, with CR LF, and it leaves lineBuf empty.
    QTest::newRow("backspace edits the line") << "abc\bd\r" << QByteArray("abd\r\n") << QByteArray() << "abd\n";
    // Enter on an empty line still echoes a newline but puts nothing on the wire.
    QTest::newRow("empty line sends nothing") << "\r" << QByteArray() << QByteArray() << "\n";
    QTest::newRow("backspace on an empty line") << "\b\bx\r" << QByteArray("x\r\n") << QByteArray() << "x\n";
    // A space with nothing pending is sent alone at once, while a space after text joins the
    // pending line; " q" therefore sends the space and keeps "q".
    QTest::newRow("space at line start goes at once") << " " << QByteArray(" ") << QByteArray() << " ";
    QTest::newRow("space inside a line waits") << "a b" << QByteArray() << QByteArray("a b") << "a b";
    QTest::newRow("space then text") << " q" << QByteArray(" ") << QByteArray("q") << " q";
    QTest::newRow("line with spaces") << "show ip route\r" << QByteArray("show ip route\r\n") << QByteArray()
                                      << "show ip route\n";
    QTest::newRow("two lines") << "a\rb\r" << QByteArray("a\r\nb\r\n") << QByteArray() << "a\nb\n";
    // Keys go out as Windows-1252 bytes: é becomes 0xE9 and the euro sign 0x80, and a character
    // with no single-byte form goes out as ?, while the echo keeps the character as typed.
    QTest::newRow("Latin-1 letter") << QStringLiteral("\u00e9\r") << QByteArray("\xe9\r\n") << QByteArray()
                                    << QStringLiteral("\u00e9\n");
    QTest::newRow("euro sign") << QStringLiteral("\u20ac\r") << QByteArray("\x80\r\n") << QByteArray()
                               << QStringLiteral("\u20ac\n");
    QTest::newRow("no 8-bit form") << QStringLiteral("\u03a9\r") << QByteArray("?\r\n") << QByteArray()
                                   << QStringLiteral("\u03a9\n");
    // A control character joins the line and goes on the wire, but the echo leaves it out.
    QTest::newRow("control character is sent, not shown") << "\x1a\r" << QByteArray("\x1a\r\n")
                                                            << QByteArray() << "\n";
}

void TestTelnetTerminal::keyRules()
{
    QFETCH(QString, keys);
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, lineBuf);
    QFETCH(QString, echo);
    // Each row opens a fresh session; the wire shows what was sent, lineBuf what is still pending
    // and echo what the user saw.
    PeerSession session;
    QVERIFY(session.open());
    session.type(keys);
    QCOMPARE(session.sentSoFar(), wire);
    QCOMPARE(session.terminal.lineBuf(), lineBuf);
    QCOMPARE(session.echo, echo);
}

// Typed text stays pending until Enter: the wire is empty after "abc" and holds the whole line
// once \r follows.
void TestTelnetTerminal::nothingLeavesBeforeEnter()
{
    PeerSession session;
    QVERIFY(session.open());
    session.type(QStringLiteral("abc"));
    QCOMPARE(session.sentSoFar(), QByteArray());
    session.type(QStringLiteral("\r"));
    QCOMPARE(session.sentSoFar(), QByteArray("abc\r\n"));
}

void TestTelnetTerminal::pauseQueuesKeysInOrder()
{
    PeerSession session;
    // Long enough that no pause runs out while the test looks at it.
    session.terminal.setLineHold(std::chrono::minutes(1));
    QVERIFY(session.open());
    // The first Enter sends "one\r\n" and starts the one-minute pause; the 11 keys after it
    // ("two\r" is 4 and " three\r" is 7) are queued, neither sent nor echoed.
    session.type(QStringLiteral("one\rtwo\r three\r"));
    QVERIFY(session.terminal.isHolding());
    QCOMPARE(session.terminal.queuedKeys(), 11);
    QCOMPARE(session.echo, QStringLiteral("one\n"));
    QCOMPARE(session.sentSoFar(), QByteArray("one\r\n"));

    // Each pause ends with the queued keys up to the next Enter, whether it
    // is ended early or runs out.
    session.terminal.setLineHold(std::chrono::milliseconds(20));
    // Ending the pause releases "two\r" (4 keys), which leaves 7 queued, and that Enter starts a
    // fresh pause, now 20 ms long.
    session.terminal.endPause();
    QCOMPARE(session.echo, QStringLiteral("one\ntwo\n"));
    QVERIFY(session.terminal.isHolding());
    QCOMPARE(session.terminal.queuedKeys(), 7);
    QCOMPARE(session.sentSoFar(), QByteArray("one\r\ntwo\r\n"));
    // The 20 ms pause runs out by itself and releases " three\r", so both the wire and the echo
    // end with " three" and the queue is empty.
    QTRY_COMPARE(session.peer.received(), QByteArray("one\r\ntwo\r\n three\r\n"));
    QCOMPARE(session.echo, QStringLiteral("one\ntwo\n three\n"));
    QCOMPARE(session.terminal.queuedKeys(), 0);
}

void TestTelnetTerminal::outputArrivesDuringPause()
{
    PeerSession session;
    session.terminal.setLineHold(std::chrono::minutes(1));
    QVERIFY(session.open());
    session.type(QStringLiteral("show\r"));
    // waitForBytes(6) waits for "show\r\n", so the answer goes out only after the line that began
    // the pause.
    QVERIFY(session.peer.waitForBytes(6));
    session.peer.send("answer\r\n");
    // Output is passed on while the pause lasts, with its CR LF as sent, and the pause is still on
    // afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(session.output, QStringLiteral("answer\r\n"), 2000);
    QVERIFY(session.terminal.isHolding());
}

void TestTelnetTerminal::typingWhileUnconnected()
{
    // A terminal that never opened keeps the same line rules: typed text collects and Enter
    // empties the line.
    TelnetTerminal terminal;
    terminal.setLineHold(std::chrono::milliseconds(0));
    for (QChar key : QStringLiteral("ab"))
        terminal.typeKey(key);
    QCOMPARE(terminal.lineBuf(), QByteArray("ab"));
    terminal.typeKey(QChar(TelnetTerminal::Enter));
    QCOMPARE(terminal.lineBuf(), QByteArray());
    // A space at the line start is not kept in the line even with no connection.
    terminal.typeKey(QChar(u' '));
    QCOMPARE(terminal.lineBuf(), QByteArray());
}

void TestTelnetTerminal::outputIsDecodedAsWindows1252()
{
    PeerSession session;
    QVERIFY(session.open());
    // 0xE9 and 0x80 decode as é and €, while the escape sequence, the bell and CR LF reach
    // received unchanged.
    session.peer.send(QByteArray("caf\xe9 \x80 \x1b[K\x07\r\n"));
    QTRY_COMPARE(session.output, QStringLiteral("caf\u00e9 \u20ac \x1b[K\x07\r\n"));
}

void TestTelnetTerminal::outputAsLines_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QString>("screen");

    // A device ends its lines with CR LF, often split over two reads.
    QTest::newRow("CR LF in one read") << QByteArrayList{"one\r\ntwo"} << false << "one\ntwo";
    // A CR that ends a read waits for the next read to show whether an LF follows, so "one\r" then
    // "\n" still ends one line.
    QTest::newRow("CR LF split between reads")
        << QByteArrayList{"one\r", "\ntwo\r", "\n"} << false << "one\ntwo\n";
    QTest::newRow("bare LF ends a line") << QByteArrayList{"one\ntwo"} << false << "one\ntwo";
    // LF CR counts as a single line end, not a line end followed by a return.
    QTest::newRow("LF CR ends a line once") << QByteArrayList{"one\n\rtwo\n\r", "three"} << false
                                            << "one\ntwo\nthree";
    // A lone CR is a carriage return: what follows redraws its line.
    QTest::newRow("lone CR redraws the line") << QByteArrayList{"copy 10%\rcopy 20%\rdone"} << false
                                              << "done";
    // A lone CR held at the end of a read still rewrites its line when text comes in the next
    // read.
    QTest::newRow("lone CR ending a read") << QByteArrayList{"copy 10%\r", "copy 20%"} << false << "copy 20%";
    QTest::newRow("lone CR after earlier lines")
        << QByteArrayList{"one\ntwo", "\rTWO\r\nthree"} << false << "one\nTWO\nthree";
    // The pager prompt is overwritten with spaces, then replaced by the next entry, so the screen
    // keeps no trace of it.
    QTest::newRow("pager prompt wiped")
        << QByteArrayList{"entry 20\r\n --More-- ", "\r          \r", "entry 21\r\n"} << false
        << "entry 20\nentry 21\n";
    // CR NUL, whole or split between reads, acts as a lone CR, and the NUL never reaches the
    // screen.
    QTest::newRow("CR NUL is a carriage return") << QByteArrayList{raw("old\r\0new")} << false << "new";
    QTest::newRow("CR NUL split between reads") << QByteArrayList{raw("old\r"), raw("\0new")} << false << "new";
    // A CR right before CR LF does not wipe the line, so "one" survives whether or not the two
    // arrive together.
    QTest::newRow("CR then CR LF keeps the line") << QByteArrayList{"one\r\r\ntwo"} << false << "one\ntwo";
    QTest::newRow("CR, then CR LF in the next read")
        << QByteArrayList{"one\r", "\r\ntwo"} << false << "one\ntwo";
    // Nothing follows a CR the device sends just before it hangs up.
    QTest::newRow("CR at the end of the session") << QByteArrayList{"Goodbye\r"} << true << "Goodbye";
    QTest::newRow("CR LF at the end of the session") << QByteArrayList{"Goodbye\r\n"} << true << "Goodbye\n";
}

void TestTelnetTerminal::outputAsLines()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(bool, hangUp);
    QFETCH(QString, screen);
    PeerSession session;
    // The spy exists before open so that the ended signal following closePeer is caught; the
    // hang-up settles a trailing CR that nothing follows.
    QSignalSpy ended(&session.terminal, &TelnetTerminal::ended);
    QVERIFY(session.open());
    QVERIFY(session.feed(reads));
    if (hangUp) {
        session.peer.closePeer();
        QVERIFY(ended.wait());
    }
    QCOMPARE(session.screen, screen);
    // No row leaves a CR on the screen, whatever line ends it sent.
    QVERIFY(!session.screen.contains(u'\r'));
}

void TestTelnetTerminal::refusedAddressFails()
{
    // Nothing listens on this port: the peer is gone before the connect.
    quint16 port = 0;
    {
        RawPeer gone(kPeerAddress);
        port = gone.port();
    }
    // The peer is closed when its scope ends, so the connect to its old port is refused; the
    // message names the host without the port.
    TelnetTerminal terminal;
    QSignalSpy failed(&terminal, &TelnetTerminal::failed);
    terminal.open(QStringLiteral("127.0.0.49:%1").arg(port));
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Connection refused: 127.0.0.49"));
}

void TestTelnetTerminal::malformedAddressFailsWithoutConnecting()
{
    TelnetTerminal terminal;
    QSignalSpy failed(&terminal, &TelnetTerminal::failed);
    // A malformed address starts no connect: the client is still unconnected right after open, and
    // failed comes later from the event loop, which is why the spy must wait.
    terminal.open(QStringLiteral("10.1.1"));
    QCOMPARE(terminal.client()->state(), TelnetClient::State::Unconnected);
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Host not found: 10.1.1"));
}

QTEST_GUILESS_MAIN(TestTelnetTerminal)
#include "test_telnet_terminal.moc"
