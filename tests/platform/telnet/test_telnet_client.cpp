/*
 * Tests TelnetClient in two ways. The first is against a telnetd lab of simulated switches, driven
 * through DeviceSession; the lab is started once in initTestCase, only when running as root, and
 * its logs are cleared before each test. The second is against RawPeer, which records the exact
 * bytes the client writes. REQUIRE_LAB skips lab tests whenever m_lab is empty. Raw tests end each
 * exchange with a marker byte from the client, or a probe answer provoked from it, and compare
 * everything received before it, so no test sleeps for a fixed time. Failure tests check the
 * errorOccurred text and that, once deferred deletes have run, no further signal follows.
 */
#include "platform/telnet/devicesession.h"
#include "platform/telnet/rawpeer.h"
#include "platform/telnet/telnetlab.h"
#include "platform/telnet/telnetclient.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

const QString kSwitch1 = QStringLiteral("127.0.0.40");        // LAB-SW1 behind telnetd
const QString kSwitch2 = QStringLiteral("127.0.0.41");        // LAB-SW2 behind telnetd
const QHostAddress kRawAddress{QStringLiteral("127.0.0.42")}; // RawPeer, any port
const QString kClosedAddress = QStringLiteral("127.0.0.43");  // nothing listens on 23
const QHostAddress kStalledAddress{QStringLiteral("127.0.0.44")};

// Bytes of a literal, embedded NULs included.
template <qsizetype N>
QByteArray raw(const char (&text)[N])
{
    // N counts the literal's final NUL, so N - 1 keeps embedded NULs: raw("\r\0") has N of 3 and
    // yields two bytes.
    return QByteArray(text, N - 1);
}

// Telnet commands and options as they appear on the wire.
#define TN_IAC "\xff"
#define TN_DONT "\xfe"
#define TN_DO "\xfd"
#define TN_WONT "\xfc"
#define TN_WILL "\xfb"
#define TN_SB "\xfa"
#define TN_SE "\xf0"
#define TN_NOP "\xf1"
// TN_BINARY is a NUL byte. The macros are string literals, so adjacent ones join into one literal,
// and raw() keeps its NULs.
#define TN_BINARY "\x00"
#define TN_ECHO "\x01"
#define TN_SGA "\x03"
#define TN_STATUS "\x05"
#define TN_TTYPE "\x18"
#define TN_NAWS "\x1f"
#define TN_LINEMODE "\x22"
#define TN_NEW_ENVIRON "\x27"
#define TN_CHARSET "\x2a"

// Sent by the client after the bytes a test checks; no test row sends it.
const char kMarker[] = "\x01";

// Lets what is already queued run, deferred deletes included: a signal
// still on its way is delivered by then.
void settle()
{
    QCoreApplication::processEvents();
    // Pending deleteLater calls are run explicitly because processEvents alone does not run them
    // here. The second pass then delivers whatever those deletions queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A client connected to a RawPeer, negotiation not yet started.
struct RawSession {
    // No port is given, so the peer listens on a free one.
    RawPeer peer{kRawAddress};
    TelnetClient client;

    bool open()
    {
        QSignalSpy connected(&client, &TelnetClient::connected);
        client.connectToHost(kRawAddress.toString(), peer.port());
        // waitForPeer spins the event loop, so connected may already have fired. Hence the count
        // check before waiting.
        return peer.waitForPeer() && (connected.count() == 1 || connected.wait());
    }
};

} // namespace

// The do/while(false) wrapper makes the macro a single statement, and QSKIP returns from the
// calling test.
#define REQUIRE_LAB()                                                 \
    do {                                                              \
        if (!m_lab)                                                   \
            QSKIP("telnetd on port 23 needs root; run the test as root"); \
    } while (false)

class TestTelnetClient final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Against Debian's telnetd and the simulated switch.
    void bannerArrivesWithoutProtocolBytes();
    void deviceSeesDumbTerminal();
    void typedCharactersReachDeviceAsOneLine();
    void pagerAdvancesWithSpace();
    void exitOnDeviceEndsSession();
    void twoSessionsKeepTheirInputApart();

    // Against a raw TCP peer that sees the exact bytes.
    void negotiationAnswers_data();
    void negotiationAnswers();
    void outgoingBytes_data();
    void outgoingBytes();
    void incomingData_data();
    void incomingData();
    void peerCloseDeliversLastOutputFirst();
    void closingSendsQueuedBytesThenEof_data();
    void closingSendsQueuedBytesThenEof();
    void connectFailures_data();
    void connectFailures();
    void connectErrorTexts_data();
    void connectErrorTexts();
    void hostNameResolvesWithoutBlocking();

private:
    std::unique_ptr<TelnetLab> m_lab;
};

void TestTelnetClient::initTestCase()
{
    // Lab tests need root to run telnetd on port 23. Without it m_lab stays empty and REQUIRE_LAB
    // skips them.
    if (::geteuid() != 0)
        return;
    m_lab = std::make_unique<TelnetLab>(QList<TelnetLab::Device>{
        {kSwitch1, QStringLiteral("LAB-SW1")},
        {kSwitch2, QStringLiteral("LAB-SW2")},
    });
    QString error;
    // A failed start fails initTestCase, and Qt then runs none of the tests.
    if (!m_lab->start(&error))
        QFAIL(qPrintable(error));
}

void TestTelnetClient::init()
{
    // Clearing before each test means log() holds only the current test's lines, so whole-log
    // comparisons can work.
    if (m_lab)
        m_lab->clearLogs();
}

void TestTelnetClient::cleanupTestCase()
{
    m_lab.reset();
}

void TestTelnetClient::bannerArrivesWithoutProtocolBytes()
{
    REQUIRE_LAB();
    DeviceSession session;
    QSignalSpy connected(&session.client, &TelnetClient::connected);
    QVERIFY(session.open(kSwitch1));
    // Exactly one connected signal, despite the many negotiation rounds.
    QCOMPARE(connected.count(), 1);
    QCOMPARE(session.client.state(), TelnetClient::State::Connected);
    // telnetd negotiates a dozen options before the banner: none of it, nor
    // any padding, may show up in the output.
    QCOMPARE(session.output,
             QByteArray("\r\nLAB-SW1 lab switch\r\nUnauthorised access is prohibited.\r\n\r\nUsername: "));
}

void TestTelnetClient::deviceSeesDumbTerminal()
{
    REQUIRE_LAB();
    DeviceSession session;
    QVERIFY(session.login(kSwitch1, "LAB-SW1>"));
    session.typeLine("show term");
    // The device reports "dumb", the terminal type the client offers in its TTYPE answer.
    QVERIFY(session.waitFor("Terminal type: dumb\r\nLAB-SW1>"));
}

void TestTelnetClient::typedCharactersReachDeviceAsOneLine()
{
    REQUIRE_LAB();
    DeviceSession session;
    QVERIFY(session.login(kSwitch1, "LAB-SW1>"));
    session.client.sendChar('a');
    session.client.sendChar('b');
    session.client.sendChar('c');
    session.client.sendLineEnd();
    // The three keystrokes and the line end reach the device as one line, after the three login
    // entries.
    QVERIFY(m_lab->waitForLog(kSwitch1, QStringLiteral("LINE abc")));
    QCOMPARE(m_lab->log(kSwitch1), QStringList({
        QStringLiteral("START TERM=dumb"), QStringLiteral("USER admin"),
        QStringLiteral("PASSWORD secret"), QStringLiteral("LINE abc")}));
    // The device echoes what it got and answers the unknown command.
    QVERIFY(session.waitFor("LAB-SW1>abc\r\n% Invalid input: abc\r\nLAB-SW1>"));
}

void TestTelnetClient::pagerAdvancesWithSpace()
{
    REQUIRE_LAB();
    DeviceSession session;
    QVERIFY(session.login(kSwitch1, "LAB-SW1>"));
    session.typeLine("show log");
    // The pager stops after 20 entries, and each space shows 20 more.
    QVERIFY(session.waitFor("log entry 20\r\n --More-- "));
    QVERIFY(!session.output.contains("log entry 21"));

    session.client.sendChar(' ');
    QVERIFY(session.waitFor("log entry 40\r\n --More-- "));
    session.client.sendChar('q');
    // The pager wipes its prompt with a bare CR, sent as CR NUL: the NUL
    // is padding and must not reach the terminal.
    QVERIFY(session.waitFor(" --More-- \r          \rLAB-SW1>"));
    QVERIFY(!session.output.contains("log entry 41"));
    QVERIFY(!session.output.contains('\0'));
    // mid(3) drops the START, USER and PASSWORD entries the login left.
    QCOMPARE(m_lab->log(kSwitch1).mid(3), QStringList({
        QStringLiteral("LINE show log"), QStringLiteral("KEY [ ]"), QStringLiteral("KEY [q]")}));
}

void TestTelnetClient::exitOnDeviceEndsSession()
{
    REQUIRE_LAB();
    DeviceSession session;
    QSignalSpy disconnected(&session.client, &TelnetClient::disconnected);
    QSignalSpy errors(&session.client, &TelnetClient::errorOccurred);
    QVERIFY(session.login(kSwitch1, "LAB-SW1>"));
    session.typeLine("exit");
    QVERIFY(disconnected.wait());
    QVERIFY(session.output.endsWith("Goodbye\r\n"));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(session.client.state(), TelnetClient::State::Unconnected);
    // Keystrokes sent while unconnected must raise no error: errors is still 0 after the
    // reconnect.
    session.client.sendChar('x');
    session.client.sendLineEnd();

    // The same client starts afresh: nothing of the old session is left.
    session.output.clear();
    QVERIFY(session.open(kSwitch1));
    QVERIFY(session.output.startsWith("\r\nLAB-SW1 lab switch"));
    // The reconnect emits no further disconnected signal.
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(errors.count(), 0);
}

void TestTelnetClient::twoSessionsKeepTheirInputApart()
{
    REQUIRE_LAB();
    DeviceSession first;
    DeviceSession second;
    QVERIFY(first.login(kSwitch1, "LAB-SW1>"));
    QVERIFY(second.login(kSwitch2, "LAB-SW2>"));

    // Interleave the keystrokes, as two terminals typed at once would.
    const QByteArray alpha("echo alpha");
    const QByteArray bravo("echo bravo");
    // Both strings are 10 bytes long, so i is valid for each.
    for (qsizetype i = 0; i < alpha.size(); ++i) {
        first.client.sendChar(alpha[i]);
        second.client.sendChar(bravo[i]);
    }
    first.client.sendLineEnd();
    second.client.sendLineEnd();

    // The device echoes the typed line and then prints the argument, so "alpha" comes on its own
    // line.
    QVERIFY(first.waitFor("\r\nalpha\r\nLAB-SW1>"));
    QVERIFY(second.waitFor("\r\nbravo\r\nLAB-SW2>"));
    QVERIFY(!first.output.contains("bravo") && !first.output.contains("LAB-SW2"));
    QVERIFY(!second.output.contains("alpha") && !second.output.contains("LAB-SW1"));
    QCOMPARE(m_lab->log(kSwitch1).last(), QStringLiteral("LINE echo alpha"));
    QCOMPARE(m_lab->log(kSwitch2).last(), QStringLiteral("LINE echo bravo"));
}

void TestTelnetClient::negotiationAnswers_data()
{
    QTest::addColumn<QByteArray>("serverSends");
    QTest::addColumn<QByteArray>("clientAnswers");

    // Each row gives the exact bytes the client writes in answer to serverSends, nothing more.
    QTest::newRow("DO TTYPE is accepted") << raw(TN_IAC TN_DO TN_TTYPE) << raw(TN_IAC TN_WILL TN_TTYPE);
    // SB TTYPE with 1 (SEND) is answered by SB TTYPE with 0 (IS) followed by "dumb".
    QTest::newRow("TTYPE SEND is answered with dumb")
        << raw(TN_IAC TN_DO TN_TTYPE TN_IAC TN_SB TN_TTYPE "\x01" TN_IAC TN_SE)
        << raw(TN_IAC TN_WILL TN_TTYPE TN_IAC TN_SB TN_TTYPE "\x00" "dumb" TN_IAC TN_SE);
    // Repeating the type tells the server there is no other to offer.
    QTest::newRow("repeated TTYPE SEND repeats dumb")
        << raw(TN_IAC TN_DO TN_TTYPE TN_IAC TN_SB TN_TTYPE "\x01" TN_IAC TN_SE TN_IAC TN_SB TN_TTYPE "\x01" TN_IAC TN_SE)
        << raw(TN_IAC TN_WILL TN_TTYPE TN_IAC TN_SB TN_TTYPE "\x00" "dumb" TN_IAC TN_SE TN_IAC TN_SB TN_TTYPE "\x00" "dumb" TN_IAC TN_SE);
    QTest::newRow("WILL ECHO is accepted") << raw(TN_IAC TN_WILL TN_ECHO) << raw(TN_IAC TN_DO TN_ECHO);
    QTest::newRow("WILL SGA is accepted") << raw(TN_IAC TN_WILL TN_SGA) << raw(TN_IAC TN_DO TN_SGA);
    QTest::newRow("DO SGA is accepted") << raw(TN_IAC TN_DO TN_SGA) << raw(TN_IAC TN_WILL TN_SGA);
    // The client remembers that ECHO is already on and does not answer a request for the state it
    // already has.
    QTest::newRow("repeated WILL ECHO is answered once") << raw(TN_IAC TN_WILL TN_ECHO TN_IAC TN_WILL TN_ECHO) << raw(TN_IAC TN_DO TN_ECHO);
    // Once ECHO is on, a WONT turns it off, and the client confirms with DONT.
    QTest::newRow("WONT ECHO after WILL is acknowledged")
        << raw(TN_IAC TN_WILL TN_ECHO TN_IAC TN_WONT TN_ECHO) << raw(TN_IAC TN_DO TN_ECHO TN_IAC TN_DONT TN_ECHO);
    // The client never echoes on its own side; it only accepts the server's echo.
    QTest::newRow("DO ECHO is refused") << raw(TN_IAC TN_DO TN_ECHO) << raw(TN_IAC TN_WONT TN_ECHO);
    QTest::newRow("WILL BINARY is refused") << raw(TN_IAC TN_WILL TN_BINARY) << raw(TN_IAC TN_DONT TN_BINARY);
    QTest::newRow("DO BINARY is refused") << raw(TN_IAC TN_DO TN_BINARY) << raw(TN_IAC TN_WONT TN_BINARY);
    QTest::newRow("DO NAWS is refused") << raw(TN_IAC TN_DO TN_NAWS) << raw(TN_IAC TN_WONT TN_NAWS);
    QTest::newRow("DO LINEMODE is refused") << raw(TN_IAC TN_DO TN_LINEMODE) << raw(TN_IAC TN_WONT TN_LINEMODE);
    QTest::newRow("DO NEW-ENVIRON is refused") << raw(TN_IAC TN_DO TN_NEW_ENVIRON) << raw(TN_IAC TN_WONT TN_NEW_ENVIRON);
    QTest::newRow("WILL STATUS is refused") << raw(TN_IAC TN_WILL TN_STATUS) << raw(TN_IAC TN_DONT TN_STATUS);
}

void TestTelnetClient::negotiationAnswers()
{
    QFETCH(QByteArray, serverSends);
    QFETCH(QByteArray, clientAnswers);
    RawSession session;
    QVERIFY(session.peer.isListening());
    QVERIFY(session.open());
    // The refusal of an option no row uses comes after every answer to the
    // row's bytes, a surplus one included (that would be a fault too).
    const QByteArray probeAnswer = raw(TN_IAC TN_WONT TN_CHARSET);
    session.peer.send(serverSends + raw(TN_IAC TN_DO TN_CHARSET));
    // value_or turns a missing probe answer into readable text in the comparison failure.
    QCOMPARE(session.peer.waitForMarker(probeAnswer).value_or("(no answer to the probe)"), clientAnswers);
}

void TestTelnetClient::outgoingBytes_data()
{
    QTest::addColumn<QByteArray>("chars");
    QTest::addColumn<bool>("lineEnd");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("plain characters") << QByteArray("show") << false << QByteArray("show");
    QTest::newRow("line end is CR LF") << QByteArray() << true << raw("\r\n");
    QTest::newRow("typed line") << QByteArray("abc") << true << raw("abc\r\n");
    // A lone CR goes out as CR NUL, so the device does not read it as a line end.
    QTest::newRow("lone CR is CR NUL") << raw("\r") << false << raw("\r\0");
    QTest::newRow("LF alone stays LF") << raw("\n") << false << raw("\n");
    // A 0xFF data byte is doubled so the peer reads it as data, not as a command.
    QTest::newRow("IAC is doubled") << raw("a" TN_IAC "b") << false << raw("a" TN_IAC TN_IAC "b");
    QTest::newRow("control characters pass") << raw("\x03\x1a\t") << false << raw("\x03\x1a\t");
}

void TestTelnetClient::outgoingBytes()
{
    QFETCH(QByteArray, chars);
    QFETCH(bool, lineEnd);
    QFETCH(QByteArray, wire);
    RawSession session;
    QVERIFY(session.open());
    for (char c : std::as_const(chars))
        session.client.sendChar(c);
    if (lineEnd)
        session.client.sendLineEnd();
    // The marker is a control character, which passes unchanged, so it arrives as the single byte
    // searched for.
    session.client.sendChar(kMarker[0]);
    QCOMPARE(session.peer.waitForMarker(kMarker).value_or("(marker lost)"), wire);
}

void TestTelnetClient::incomingData_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArray>("delivered");

    QTest::newRow("CR LF is kept") << QByteArrayList{raw("a\r\nb")} << raw("a\r\nb");
    QTest::newRow("CR NUL is a bare CR") << QByteArrayList{raw("x\r\0y")} << raw("x\ry");
    // A CR ending one read is held until the next read shows whether a NUL follows.
    QTest::newRow("CR NUL split between reads") << QByteArrayList{raw("x\r"), raw("\0y")} << raw("x\ry");
    QTest::newRow("NUL elsewhere is kept") << QByteArrayList{raw("x\0y")} << raw("x\0y");
    QTest::newRow("IAC IAC is one 0xFF byte") << QByteArrayList{raw("a" TN_IAC TN_IAC "b")} << raw("a" TN_IAC "b");
    QTest::newRow("negotiation inside text is removed")
        << QByteArrayList{raw("ab" TN_IAC TN_WILL TN_ECHO "cd")} << raw("abcd");
    QTest::newRow("subnegotiation inside text is removed")
        << QByteArrayList{raw("a" TN_IAC TN_SB TN_TTYPE "\x01" TN_IAC TN_SE "b")} << raw("ab");
    QTest::newRow("command inside text is removed") << QByteArrayList{raw("a" TN_IAC TN_NOP "b")} << raw("ab");
    // An IAC ending one read is held until the rest of the command arrives, then dropped with it.
    QTest::newRow("command split between reads")
        << QByteArrayList{raw("a" TN_IAC), raw(TN_WILL TN_ECHO "b")} << raw("ab");
}

void TestTelnetClient::incomingData()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArray, delivered);
    RawSession session;
    QByteArray output;
    int reads = 0;
    connect(&session.client, &TelnetClient::dataReceived, this, [&](const QByteArray &data) {
        output += data;
        ++reads;
    });
    QVERIFY(session.open());
    for (const QByteArray &chunk : std::as_const(chunks)) {
        // The client reads each chunk on its own: the next goes once it has
        // handed on this one (every chunk here carries some text).
        const int before = reads;
        session.peer.send(chunk);
        QTRY_VERIFY(reads > before);
    }
    // QTRY_COMPARE polls with the event loop running until the output matches or the default
    // timeout passes.
    QTRY_COMPARE(output, delivered);
}

void TestTelnetClient::peerCloseDeliversLastOutputFirst()
{
    RawSession session;
    QStringList events;
    connect(&session.client, &TelnetClient::dataReceived, this,
            [&events](const QByteArray &data) { events << QString::fromLatin1(data); });
    connect(&session.client, &TelnetClient::disconnected, this,
            [&events] { events << QStringLiteral("disconnected"); });
    connect(&session.client, &TelnetClient::errorOccurred, this,
            [&events](const QString &message) { events << message; });
    QVERIFY(session.open());
    session.peer.send("Goodbye\r\n");
    session.peer.closePeer();
    // The last output arrives before disconnected, and no error message is emitted.
    QTRY_COMPARE(events, QStringList({QStringLiteral("Goodbye\r\n"), QStringLiteral("disconnected")}));
    QCOMPARE(session.client.state(), TelnetClient::State::Unconnected);
}

void TestTelnetClient::closingSendsQueuedBytesThenEof_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("client destroyed") << true;
    QTest::newRow("disconnectFromHost") << false;
}

void TestTelnetClient::closingSendsQueuedBytesThenEof()
{
    QFETCH(bool, destroy);
    RawPeer peer(kRawAddress);
    auto client = std::make_unique<TelnetClient>();
    QSignalSpy connected(client.get(), &TelnetClient::connected);
    QSignalSpy disconnected(client.get(), &TelnetClient::disconnected);
    QSignalSpy errors(client.get(), &TelnetClient::errorOccurred);
    client->connectToHost(kRawAddress.toString(), peer.port());
    QVERIFY(connected.wait());

    client->sendChar('y');
    client->sendLineEnd();
    // Both ways of closing must write the queued line before ending the connection.
    if (destroy) {
        client.reset();
    } else {
        client->disconnectFromHost();
        // The state drops to Unconnected at once, without waiting for the peer.
        QCOMPARE(client->state(), TelnetClient::State::Unconnected);
    }
    QVERIFY(peer.waitForEof());
    // Only the typed bytes arrive: the peer sent nothing, so there was nothing to answer.
    QCOMPARE(peer.received(), raw("y\r\n"));
    if (!destroy) {
        // Closing on request is no news to report.
        settle();
        QCOMPARE(disconnected.count(), 0);
        QCOMPARE(errors.count(), 0);
    }
}

void TestTelnetClient::connectFailures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("stalled");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("message");

    // Nothing listens on port 23 at this address, so the connect is refused at once.
    QTest::newRow("refused") << kClosedAddress << false << 15000
                             << QStringLiteral("Connection refused: 127.0.0.43");
    // Qt rejects the empty label before asking any resolver, so this lookup
    // stays on the machine.
    QTest::newRow("name not found") << QStringLiteral("no..such..host") << false << 15000
                                    << QStringLiteral("Host not found: no..such..host");
    // A 300 ms connect timeout makes the stall end quickly.
    QTest::newRow("no answer") << kStalledAddress.toString() << true << 300
                               << QStringLiteral("Connection timed out: 127.0.0.44");
}

void TestTelnetClient::connectFailures()
{
    QFETCH(QString, host);
    QFETCH(bool, stalled);
    QFETCH(int, timeoutMs);
    QFETCH(QString, message);

    // A listener whose one-place accept queue is taken: the kernel drops
    // further handshakes, so a connect there waits for the timeout.
    QTcpServer listener;
    QTcpSocket filler;
    quint16 port = TelnetClient::DefaultPort;
    if (stalled) {
        // With a backlog of 0 and accepting paused, the filler connection takes the one queue
        // place. Later handshakes then get no answer.
        listener.setListenBacklogSize(0);
        QVERIFY(listener.listen(kStalledAddress, 0));
        listener.pauseAccepting();
        filler.connectToHost(kStalledAddress, listener.serverPort());
        QVERIFY(filler.waitForConnected(2000));
        // Only the stalled row uses the listener's port; the others keep port 23.
        port = listener.serverPort();
    }

    TelnetClient client;
    client.setConnectTimeout(std::chrono::milliseconds(timeoutMs));
    QSignalSpy connected(&client, &TelnetClient::connected);
    QSignalSpy disconnected(&client, &TelnetClient::disconnected);
    QSignalSpy errors(&client, &TelnetClient::errorOccurred);
    client.connectToHost(host, port);
    // The default wait of QTRY_COMPARE is far longer than the 300 ms timeout.
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), message);
    QCOMPARE(client.state(), TelnetClient::State::Unconnected);
    // The socket is gone once deferred deletes have run: nothing more can come.
    settle();
    // No QTcpSocket child is left: the failed socket was parented to the client and has now been
    // deleted.
    QVERIFY(client.findChildren<QTcpSocket *>().isEmpty());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(disconnected.count(), 0);
}

void TestTelnetClient::connectErrorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    // The failures loopback cannot produce on demand are checked here.
    QTest::newRow("refused") << int(QAbstractSocket::ConnectionRefusedError)
                             << QStringLiteral("Connection refused: 10.9.9.9");
    QTest::newRow("unreachable") << int(QAbstractSocket::NetworkError)
                                 << QStringLiteral("Host unreachable: 10.9.9.9");
    QTest::newRow("timed out") << int(QAbstractSocket::SocketTimeoutError)
                               << QStringLiteral("Connection timed out: 10.9.9.9");
    QTest::newRow("not found") << int(QAbstractSocket::HostNotFoundError)
                               << QStringLiteral("Host not found: 10.9.9.9");
    // Errors without a text of their own fall back to "Cannot connect to <host>: <socket text>".
    QTest::newRow("other error keeps the socket's text")
        << int(QAbstractSocket::SocketAccessError) << QStringLiteral("Cannot connect to 10.9.9.9: detail");
}

void TestTelnetClient::connectErrorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    // connectErrorText is static, so every error kind can be checked without a socket.
    QCOMPARE(TelnetClient::connectErrorText(QAbstractSocket::SocketError(error), QStringLiteral("10.9.9.9"),
                                            QStringLiteral("detail")),
             message);
}

void TestTelnetClient::hostNameResolvesWithoutBlocking()
{
    // Only /etc/hosts may answer: a name needing DNS would leave the machine.
    QFile hosts(QStringLiteral("/etc/hosts"));
    const QRegularExpression localhostEntry(QStringLiteral("^127\\.0\\.0\\.1\\s.*\\blocalhost\\b"),
                                            QRegularExpression::MultilineOption);
    if (!hosts.open(QIODevice::ReadOnly) || !localhostEntry.match(QString::fromLatin1(hosts.readAll())).hasMatch())
        QSKIP("/etc/hosts does not name localhost");

    RawPeer peer{QHostAddress(QHostAddress::LocalHost)};
    QVERIFY(peer.isListening());
    TelnetClient client;
    QSignalSpy connected(&client, &TelnetClient::connected);
    client.connectToHost(QStringLiteral("localhost"), peer.port());
    // The lookup runs elsewhere: the call returns before it is done.
    QCOMPARE(client.state(), TelnetClient::State::Connecting);
    QCOMPARE(connected.count(), 0);
    QVERIFY(connected.wait());
    QVERIFY(peer.waitForPeer());
    // host() keeps the name that was given, not the resolved address.
    QCOMPARE(client.host(), QStringLiteral("localhost"));
}

// The guiless main creates a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTelnetClient)
#include "test_telnet_client.moc"
