// The telnet dialog and terminal window as a user drives them from the main
// window: the dialog's field and buttons, sessions with Debian's telnetd
// behind the simulated switch script, the exact bytes typed keys put on the
// wire, failures, closing, and two windows side by side.
#include "platform/telnet/rawpeer.h"
#include "platform/telnet/telnetlab.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/telnet/telnetclient.h"
#include "telnet/telnetcommands.h"
#include "telnet/telnetterminal.h"
#include "telnet/ttelnetdevform.h"
#include "telnet/ttelnetform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// Each listener has a loopback address of its own, so all of them can use port 23; nothing listens
// at kClosed, so a connect there is refused.
const QString kSwitch5 = QStringLiteral("127.0.0.45"); // LAB-SW5 behind telnetd
const QString kSwitch6 = QStringLiteral("127.0.0.46"); // LAB-SW6 behind telnetd
const QString kRawPeer = QStringLiteral("127.0.0.47"); // RawPeer on port 23
const QString kClosed = QStringLiteral("127.0.0.48");  // nothing listens on 23

// Sent by the client itself after the bytes a test checks; no key sends it.
const char kMarker[] = "\x01";

// Bytes of a literal, embedded NULs included.
template <qsizetype N>
QByteArray raw(const char (&text)[N])
{
    // N - 1 leaves out only the closing NUL, so NULs inside the literal stay part of the bytes.
    return QByteArray(text, N - 1);
}

QString boxText(const TTelnetForm *form)
{
    // The box's plain text shows each line end as \n.
    return form->telnetTxt()->toPlainText();
}

bool waitForText(const TTelnetForm *form, const QString &text, int timeoutMs = 5000)
{
    // Polls until the box contains text, and gives false once timeoutMs, 5 s unless given, has
    // passed.
    return QTest::qWaitFor([&] { return boxText(form).contains(text); }, timeoutMs);
}

// Keys as a user types them: \r is the Enter key, \b Backspace.
void typeKeys(TTelnetForm *form, const QString &keys)
{
    QWidget *box = form->telnetTxt();
    // \r and \b are clicked as Return and Backspace keys; every other character is typed into the
    // box as text, so all keys go through the box's key handling.
    for (QChar key : keys) {
        if (key == u'\r')
            QTest::keyClick(box, Qt::Key_Return);
        else if (key == u'\b')
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(key));
    }
}

// All the window's terminal has put on the wire so far, once the pause
// after the last line and the keys queued during it are done.
QByteArray sentSoFar(TTelnetForm *form, RawPeer &peer)
{
    TelnetTerminal *terminal = form->terminal();
    // The 20 ms default hold from initTestCase lets the pause and its queue run out; after 5 s a
    // text that no row expects comes back, so the compare fails.
    if (!QTest::qWaitFor([&] { return !terminal->isHolding() && terminal->queuedKeys() == 0; }, 5000))
        return "(still pausing)";
    // The marker goes straight through the client, behind every byte the keys produced.
    terminal->client()->sendChar(kMarker[0]);
    return peer.waitForMarker(kMarker).value_or("(marker lost)");
}

// Lets what is already queued run: a message box, a deferred delete.
void settle()
{
    // Events are processed, then deferred deletes are delivered, then events are processed again,
    // so a message or a deleteLater queued along the way takes effect before the test checks.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Skips a test that needs a listener on port 23; m_root is set once in initTestCase.
#define REQUIRE_ROOT()                                               \
    do {                                                             \
        if (!m_root)                                                 \
            QSKIP("port 23 needs root; run the test as root");       \
    } while (false)

class TestTelnetWindow final : public QObject
{
    Q_OBJECT

    TMainForm *m_main = nullptr;
    // Found as a child of the main form after installTelnetCommands has run.
    TTelnetDevForm *m_dialog = nullptr;
    // Runs the simulated switches; it exists only when the test runs as root.
    std::unique_ptr<TelnetLab> m_lab;
    bool m_root = false;

    // Opens a window to the address the way the dialog does.
    TTelnetForm *openThroughDialog(const QString &address)
    {
        // Goes through the menu action, the field and Ok; telnetForm is read back afterwards, and
        // it keeps its old value when Ok opens nothing, which is why dialogAddresses clears it
        // first.
        m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
        m_dialog->telnetIpIpt()->setText(address);
        m_dialog->telnetOkClick();
        return qobject_cast<TTelnetForm *>(session().telnetForm.data());
    }

    // Opens a window to a raw peer on a free port, the way a drawing does,
    // and waits for the session.
    TTelnetForm *openTo(RawPeer &peer)
    {
        // The window is opened directly, as from a drawing, with the peer's free port, so no
        // dialog check runs; null comes back unless the peer accepts and the client reaches
        // Connected within 5 s.
        session().telnetIp = QStringLiteral("%1:%2").arg(kRawPeer).arg(peer.port());
        TTelnetForm *form = openTelnetWindow(*m_main);
        const bool connected = peer.waitForPeer() && QTest::qWaitFor([form] {
            return form->terminal()->client()->state() == TelnetClient::State::Connected;
        }, 5000);
        return connected ? form : nullptr;
    }

    bool login(TTelnetForm *form, const QString &prompt)
    {
        // Answers the switch's Username and Password prompts with admin and secret; if any prompt,
        // the final one included, is missing after 5 s, the result is false.
        if (!waitForText(form, QStringLiteral("Username: ")))
            return false;
        typeKeys(form, QStringLiteral("admin\r"));
        if (!waitForText(form, QStringLiteral("Password: ")))
            return false;
        typeKeys(form, QStringLiteral("secret\r"));
        return waitForText(form, prompt);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void menuShowsDialog();
    void dialogAddresses_data();
    void dialogAddresses();
    void enterInField_data();
    void enterInField();
    void focusEmptiesField();
    void cancelEmptiesAndCloses();

    void sessionWithDevice();
    void pagerTakesSpaceAtOnce();
    void keysOnTheWire_data();
    void keysOnTheWire();
    void lineLeavesOnlyAtEnter();
    void pasteIsTypedKeyByKey();
    void pauseKeepsWindowLive();
    void outputAppendedAsSent();
    void lineEndsAcrossReads_data();
    void lineEndsAcrossReads();
    void keyShowsAfterEarlierOutput();
    void failedConnectionKeepsWindow_data();
    void failedConnectionKeepsWindow();
    void closingConnectedWindowDisconnects();
    void deviceClosingKeepsWindow();
    void twoWindowsKeepInputApart();
    void openFromAnotherWindow();
    void screenshot();
};

void TestTelnetWindow::initTestCase()
{
    // Every window the tests open gets a 20 ms pause after each line, short enough that
    // sentSoFar's waits end quickly.
    TelnetTerminal::setDefaultLineHold(std::chrono::milliseconds(20));
    // Messages are recorded, not shown, so tests compare them as lists.
    Messages::startRecording();
    m_main = new TMainForm;
    installTelnetCommands(*m_main);
    m_dialog = m_main->findChild<TTelnetDevForm *>();
    QVERIFY(m_dialog);
    m_main->resize(1000, 700);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));

    // Only tests that use port 23 are skipped when the effective user is not root; the rest still
    // run.
    m_root = ::geteuid() == 0;
    if (!m_root)
        return;
    // Two simulated switches, one per loopback address, each keeping its own log.
    m_lab = std::make_unique<TelnetLab>(QList<TelnetLab::Device>{
        {kSwitch5, QStringLiteral("LAB-SW5")},
        {kSwitch6, QStringLiteral("LAB-SW6")},
    });
    QString error;
    // A lab that cannot start fails the whole run with its error.
    if (!m_lab->start(&error))
        QFAIL(qPrintable(error));
}

void TestTelnetWindow::init()
{
    // Each test starts with no recorded messages and with empty switch logs.
    Messages::startRecording();
    if (m_lab)
        m_lab->clearLogs();
}

void TestTelnetWindow::cleanup()
{
    // Cancel hides and empties the dialog; every telnet window must then be deleted, so the next
    // test starts with none.
    m_dialog->telnetCancelClick();
    m_main->mdiArea()->closeAllSubWindows();
    QTRY_VERIFY(m_main->findChildren<TTelnetForm *>().isEmpty());
}

void TestTelnetWindow::cleanupTestCase()
{
    // The main form and its windows are deleted before the lab's switches stop.
    delete m_main;
    m_lab.reset();
}

void TestTelnetWindow::menuShowsDialog()
{
    m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_dialog->isModal());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Telnet to a Device"));
    // The dialog has a fixed size of 347 by 122.
    QCOMPARE(m_dialog->size(), QSize(347, 122));
    QCOMPARE(m_dialog->telnetOk()->text(), QStringLiteral("&Ok"));
    QCOMPARE(m_dialog->telnetCancel()->text(), QStringLiteral("&Cancel"));
    auto *label = m_dialog->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Target IP Address :"));
    // Both the label's buddy and the field's accessible name tie the field to its label.
    QCOMPARE(label->buddy(), m_dialog->telnetIpIpt());
    QCOMPARE(m_dialog->telnetIpIpt()->accessibleName(), QStringLiteral("Target IP Address :"));
    // The toolbar's button runs the same command.
    m_dialog->telnetCancelClick();
    QVERIFY(!m_dialog->isVisible());
    // The toolbar's action is found by its object name.
    QAction *button = m_main->findChild<QAction *>(QStringLiteral("button:Telnet to a device"));
    QVERIFY(button);
    button->trigger();
    QVERIFY(m_dialog->isVisible());
}

void TestTelnetWindow::dialogAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("messages");

    const QStringList invalid{QStringLiteral("Ip Address error or invalid!")};
    // An empty field records no message and opens nothing; every other bad address gives the same
    // single message.
    QTest::newRow("empty field") << "" << false << QStringList();
    QTest::newRow("part above 255") << "300.1.1.1" << false << invalid;
    QTest::newRow("three parts") << "10.0.0" << false << invalid;
    // A port of 99999 is rejected before any connect, even at an address that exists.
    QTest::newRow("port out of range") << "127.0.0.48:99999" << false << invalid;
    // Qt rejects the empty label before asking any resolver.
    QTest::newRow("name that cannot resolve") << "no..such..host" << false << invalid;
    // The one valid row opens a window whose connect to kClosed is refused, and the dialog closes.
    QTest::newRow("dotted address") << kClosed << true
                                    << QStringList{QStringLiteral("Connection refused: 127.0.0.48")};
}

void TestTelnetWindow::dialogAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);
    QFETCH(QStringList, messages);
    // Cleared so that a window left over from an earlier row cannot pass for one opened here.
    session().telnetForm = nullptr;
    TTelnetForm *form = openThroughDialog(text);
    // The refused connect and the lookup report late, so the messages are awaited; rows that
    // expect none skip the wait.
    if (!messages.isEmpty())
        QTRY_COMPARE(Messages::recorded(), messages);
    // No lookup is still running once the outcome is known.
    QVERIFY(!m_dialog->lookupPending());
    QCOMPARE(bool(form), opens);
    QCOMPARE(m_dialog->isVisible(), !opens);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(form->windowTitle(), QStringLiteral("Telnet to ") + text);
        QCOMPARE(session().activeTelForm.data(), form);
        QCOMPARE(session().telnetIp, text);
        // The attempt is over: nothing is left that could speak up later.
        QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Unconnected);
    }
    // After settling, the messages are still exactly those expected, so nothing arrived late.
    settle();
    QCOMPARE(Messages::recorded(), messages);
}

void TestTelnetWindow::enterInField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    // Return in the field acts as Ok; with the field empty it does nothing and the dialog stays.
    QTest::newRow("empty field does nothing") << "" << false;
    QTest::newRow("address acts as Ok") << kClosed << true;
}

void TestTelnetWindow::enterInField()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);
    session().telnetForm = nullptr;
    m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
    m_dialog->telnetIpIpt()->setText(text);
    QTest::keyClick(m_dialog->telnetIpIpt(), Qt::Key_Return);
    QCOMPARE(bool(session().telnetForm), opens);
    QCOMPARE(m_dialog->isVisible(), !opens);
}

void TestTelnetWindow::focusEmptiesField()
{
    m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    m_dialog->telnetIpIpt()->setText(QStringLiteral("10.1.1.1"));
    // Moving focus away and back with Tab empties the field, ready for a new address.
    m_dialog->telnetOk()->setFocus(Qt::TabFocusReason);
    m_dialog->telnetIpIpt()->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_dialog->telnetIpIpt()->text(), QString());

    // Coming back to the dialog keeps the text, so a typo can be mended.
    m_dialog->telnetIpIpt()->setText(QStringLiteral("10.1.1"));
    m_dialog->telnetOkClick();
    QCOMPARE(Messages::recorded(), QStringList{QStringLiteral("Ip Address error or invalid!")});
    // After an invalid address, focus that returns with the window's activation keeps the text in
    // the field.
    m_dialog->telnetOk()->setFocus(Qt::OtherFocusReason);
    m_dialog->telnetIpIpt()->setFocus(Qt::ActiveWindowFocusReason);
    QCOMPARE(m_dialog->telnetIpIpt()->text(), QStringLiteral("10.1.1"));
}

void TestTelnetWindow::cancelEmptiesAndCloses()
{
    m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
    m_dialog->telnetIpIpt()->setText(QStringLiteral("10.1.1.1"));
    // A real click on Cancel hides the dialog, empties the field and opens no window.
    QTest::mouseClick(m_dialog->telnetCancel(), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->telnetIpIpt()->text(), QString());
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
}

void TestTelnetWindow::sessionWithDevice()
{
    REQUIRE_ROOT();
    TTelnetForm *form = openThroughDialog(kSwitch5);
    QVERIFY(form);
    // The title carries the address, and focus goes to the window's box.
    QCOMPARE(form->windowTitle(), QStringLiteral("Telnet to 127.0.0.45"));
    QVERIFY(waitForText(form, QStringLiteral("LAB-SW5 lab switch\nUnauthorised access is prohibited.\n\nUsername: ")));
    QCOMPARE(m_main->focusWidget(), form->telnetTxt());
    QVERIFY(login(form, QStringLiteral("LAB-SW5>")));
    typeKeys(form, QStringLiteral("show term\r"));
    QVERIFY(waitForText(form, QStringLiteral("Terminal type: dumb\nLAB-SW5>")));
    // The switch logs the terminal type it saw, then each answer and each line, in order.
    QCOMPARE(m_lab->log(kSwitch5), QStringList({
        QStringLiteral("START TERM=dumb"), QStringLiteral("USER admin"),
        QStringLiteral("PASSWORD secret"), QStringLiteral("LINE show term")}));
    // The password shows as asterisks; other lines are echoed by the box,
    // then by the device.
    QVERIFY(boxText(form).contains(QStringLiteral("Username: admin\nadmin\nPassword: ******\n\nLAB-SW5>")));
    QVERIFY(boxText(form).contains(QStringLiteral("LAB-SW5>show term\nshow term\nTerminal type: dumb")));
    QVERIFY(Messages::recorded().isEmpty());
}

void TestTelnetWindow::pagerTakesSpaceAtOnce()
{
    REQUIRE_ROOT();
    TTelnetForm *form = openThroughDialog(kSwitch5);
    QVERIFY(login(form, QStringLiteral("LAB-SW5>")));
    typeKeys(form, QStringLiteral("show log\r"));
    QVERIFY(waitForText(form, QStringLiteral("log entry 20\n --More-- ")));
    // A space at the More prompt goes out at once, with no Enter; mid(3) skips the START, USER and
    // PASSWORD entries, leaving the line and two single keys.
    typeKeys(form, QStringLiteral(" "));
    QVERIFY(waitForText(form, QStringLiteral("log entry 40\n --More-- ")));
    typeKeys(form, QStringLiteral(" "));
    QVERIFY(waitForText(form, QStringLiteral("log entry 60\nLAB-SW5>")));
    QCOMPARE(m_lab->log(kSwitch5).mid(3), QStringList({
        QStringLiteral("LINE show log"), QStringLiteral("KEY [ ]"), QStringLiteral("KEY [ ]")}));
}

void TestTelnetWindow::keysOnTheWire_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("keys"); // \r is the Enter key, \b Backspace
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a b c Backspace d Enter") << "R1>" << "abc\bd\r" << QByteArray("abd\r\n") << "abd\n";
    QTest::newRow("Enter on an empty line") << "R1>" << "\r" << QByteArray() << "\n";
    QTest::newRow("space at line start") << "R1>" << " " << QByteArray(" ") << " ";
    QTest::newRow("space inside a line") << "R1>" << "x y" << QByteArray() << "x y";
    QTest::newRow("Backspace on an empty line") << "R1>" << "\bq\r" << QByteArray("q\r\n") << "q\n";
    // After a Password: prompt each typed character, the space included, shows as an asterisk and
    // Backspace removes one: "s3 c\bx" shows four, while the wire gets "s3 x".
    QTest::newRow("password shows as asterisks")
        << "Password: " << "s3 c\bx\r" << QByteArray("s3 x\r\n") << "****\n";
    // The asterisks stop once the line has gone: "ok" typed afterwards shows as typed.
    QTest::newRow("after the password plain again")
        << "Password: " << "pw\rok" << QByteArray("pw\r\n") << "**\nok";
}

void TestTelnetWindow::keysOnTheWire()
{
    REQUIRE_ROOT();
    QFETCH(QString, prompt);
    QFETCH(QString, keys);
    QFETCH(QByteArray, wire);
    QFETCH(QString, shown);
    // Listens on the default port 23, so the dialog's address needs no port, and the test needs
    // root.
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    QVERIFY(peer.isListening());
    TTelnetForm *form = openThroughDialog(kRawPeer);
    QVERIFY(peer.waitForPeer());
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Connected);
    // The peer's prompt comes first, so the box has it before any key is typed; the password rows
    // show that the prompt decides how keys are shown.
    peer.send(prompt.toLatin1());
    QVERIFY(waitForText(form, prompt));
    typeKeys(form, keys);
    QCOMPARE(sentSoFar(form, peer), wire);
    // The box holds the prompt followed by the echo, and the caret stays at the end of the text.
    QCOMPARE(boxText(form), prompt + shown);
    QCOMPARE(form->telnetTxt()->textCursor().position(), boxText(form).size());
}

void TestTelnetWindow::lineLeavesOnlyAtEnter()
{
    REQUIRE_ROOT();
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    TTelnetForm *form = openThroughDialog(kRawPeer);
    QVERIFY(peer.waitForPeer());
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Connected);
    // In a window, too, the wire is empty until Enter sends the whole line.
    typeKeys(form, QStringLiteral("abc"));
    QCOMPARE(sentSoFar(form, peer), QByteArray());
    typeKeys(form, QStringLiteral("\r"));
    QCOMPARE(sentSoFar(form, peer), QByteArray("abc\r\n"));
}

void TestTelnetWindow::pasteIsTypedKeyByKey()
{
    REQUIRE_ROOT();
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    TTelnetForm *form = openThroughDialog(kRawPeer);
    QVERIFY(peer.waitForPeer());
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Connected);
    // The clipboard mixes CR LF and a bare LF; each acts as one Enter and goes out as CR LF, while
    // the unfinished "half" stays pending and shown.
    QApplication::clipboard()->setText(QStringLiteral("show ver\r\nterm len 0\nhalf"));
    QTest::keyClick(form->telnetTxt(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(sentSoFar(form, peer), QByteArray("show ver\r\nterm len 0\r\n"));
    QCOMPARE(form->terminal()->lineBuf(), QByteArray("half"));
    QCOMPARE(boxText(form), QStringLiteral("show ver\nterm len 0\nhalf"));
}

void TestTelnetWindow::pauseKeepsWindowLive()
{
    REQUIRE_ROOT();
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    TTelnetForm *form = openThroughDialog(kRawPeer);
    // Long enough that the pause cannot run out while the test looks at it.
    form->terminal()->setLineHold(std::chrono::minutes(1));
    QVERIFY(peer.waitForPeer());
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Connected);

    // The first Enter sends "a\r\n", 3 bytes, and starts the one-minute pause, so "b\r" waits in
    // the queue, neither sent nor shown.
    typeKeys(form, QStringLiteral("a\rb\r"));
    QVERIFY(form->terminal()->isHolding());
    QVERIFY(peer.waitForBytes(3));
    // During the pause the device's answer shows, the keys wait.
    peer.send("out\r\n");
    QVERIFY(waitForText(form, QStringLiteral("out\n")));
    QVERIFY(form->terminal()->isHolding());
    QCOMPARE(peer.received(), QByteArray("a\r\n"));
    QCOMPARE(boxText(form), QStringLiteral("a\nout\n"));

    // Ending the pause sends the queued line and shows it after the device's output.
    form->terminal()->endPause();
    QVERIFY(peer.waitForBytes(6, 3000));
    QCOMPARE(peer.received(), QByteArray("a\r\nb\r\n"));
    QCOMPARE(boxText(form), QStringLiteral("a\nout\nb\n"));
}

void TestTelnetWindow::outputAppendedAsSent()
{
    REQUIRE_ROOT();
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    TTelnetForm *form = openThroughDialog(kRawPeer);
    QVERIFY(peer.waitForPeer());
    peer.send("line 1\r\nline 2");
    QVERIFY(waitForText(form, QStringLiteral("line 1\nline 2")));
    // The user moves the caret away; new output brings it back to the end.
    QTextCursor start = form->telnetTxt()->textCursor();
    start.movePosition(QTextCursor::Start);
    form->telnetTxt()->setTextCursor(start);
    // Output is appended at the end even when the caret sits at the start, and the bell character
    // stays in the box.
    peer.send(" \x07tail");
    QVERIFY(waitForText(form, QStringLiteral("line 2 \x07tail")));
    QCOMPARE(boxText(form), QStringLiteral("line 1\nline 2 \x07tail"));
    // The caret is back at the end after the output.
    QCOMPARE(form->telnetTxt()->textCursor().position(), boxText(form).size());
}

void TestTelnetWindow::lineEndsAcrossReads_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR LF split between reads")
        << QByteArrayList{"Building configuration...\r", "\n\r\nversion 12.4\r", "\n"} << false
        << "Building configuration...\n\nversion 12.4\n";
    QTest::newRow("pager prompt wiped with lone CRs")
        << QByteArrayList{"entry 20\r\n --More-- ", "\r          \r", "entry 21\r\nR1>"} << false
        << "entry 20\nentry 21\nR1>";
    // CR NUL returns to the line start, so "Copying 100%" replaces "Copying 10%", and the final CR
    // NUL CR LF leaves a single line end.
    QTest::newRow("CR NUL returns to the start of the line")
        << QByteArrayList{raw("Copying 10%\r\0"), raw("Copying 100%\r\0\r\n")} << false << "Copying 100%\n";
    // A CR just before the hang-up leaves its line as it is.
    QTest::newRow("CR at the end of the session") << QByteArrayList{"Goodbye\r"} << true << "Goodbye";
}

void TestTelnetWindow::lineEndsAcrossReads()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(bool, hangUp);
    QFETCH(QString, shown);
    // With no port given the peer takes a free one, so these tests need no root.
    RawPeer peer{QHostAddress(kRawPeer)};
    TTelnetForm *form = openTo(peer);
    QVERIFY(form);
    // Each piece is a read of its own: the next goes once the last is in.
    QSignalSpy received(form->terminal(), &TelnetTerminal::received);
    // Each piece is awaited by the count of received signals, so the line-end rules see it as a
    // read of its own.
    for (const QByteArray &piece : std::as_const(reads)) {
        const qsizetype before = received.count();
        peer.send(piece);
        QTRY_VERIFY(received.count() > before);
    }
    if (hangUp) {
        peer.closePeer();
        // After the hang-up the client goes back to Unconnected before the box is compared.
        QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Unconnected);
    }
    QTRY_COMPARE(boxText(form), shown);
    // The caret ends at the end of the text, and no message comes from the line ends or the
    // hang-up.
    QCOMPARE(form->telnetTxt()->textCursor().position(), boxText(form).size());
    QVERIFY(Messages::recorded().isEmpty());
}

void TestTelnetWindow::keyShowsAfterEarlierOutput()
{
    RawPeer peer{QHostAddress(kRawPeer)};
    TTelnetForm *form = openTo(peer);
    QVERIFY(form);
    QSignalSpy received(form->terminal(), &TelnetTerminal::received);
    peer.send("Router ready\r\n");
    QVERIFY(waitForText(form, QStringLiteral("Router ready\n")));
    // Output close behind other output may not be in the box yet when a
    // key is typed; the key still shows after it.
    peer.send("R1>");
    // Two received signals mean the prompt has reached the terminal; the key typed right after
    // still lands behind it in the box.
    QTRY_COMPARE(received.count(), 2);
    typeKeys(form, QStringLiteral("x"));
    QCOMPARE(boxText(form), QStringLiteral("Router ready\nR1>x"));
}

void TestTelnetWindow::failedConnectionKeepsWindow_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fromDialog");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused, from the dialog") << kClosed << true << "Connection refused: 127.0.0.48";
    // Addresses from drawings are not checked before the window connects.
    QTest::newRow("malformed, from a drawing") << "10.1.1" << false << "Host not found: 10.1.1";
}

void TestTelnetWindow::failedConnectionKeepsWindow()
{
    QFETCH(QString, address);
    QFETCH(bool, fromDialog);
    QFETCH(QString, message);
    session().telnetIp = address;
    // From the dialog the address is checked first, while openTelnetWindow uses session().telnetIp
    // as it is and lets the connect fail.
    TTelnetForm *form = fromDialog ? openThroughDialog(address) : openTelnetWindow(*m_main);
    QVERIFY(form);
    QTRY_COMPARE(Messages::recorded(), QStringList{message});
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Telnet to ") + address);
    QCOMPARE(form->terminal()->client()->state(), TelnetClient::State::Unconnected);
    // Typing while unconnected collects the line and sends nothing.
    typeKeys(form, QStringLiteral("abc"));
    QCOMPARE(form->terminal()->lineBuf(), QByteArray("abc"));
    typeKeys(form, QStringLiteral("\r"));
    QCOMPARE(form->terminal()->lineBuf(), QByteArray());
    // Typing into the failed window adds no further message.
    QCOMPARE(Messages::recorded().size(), 1);
}

void TestTelnetWindow::closingConnectedWindowDisconnects()
{
    REQUIRE_ROOT();
    RawPeer peer{QHostAddress(kRawPeer), TelnetClient::DefaultPort};
    // QPointer turns null once the window is deleted, which the end of the test waits for.
    QPointer<TTelnetForm> form = openThroughDialog(kRawPeer);
    QVERIFY(peer.waitForPeer());
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Connected);
    typeKeys(form, QStringLiteral("bye\r"));
    QPointer<QMdiSubWindow> window = m_main->mdiArea()->subWindowList().first();
    // Closing the subwindow disconnects only after the typed line has left: the peer sees EOF with
    // exactly "bye\r\n".
    window->close();
    QVERIFY(peer.waitForEof());
    QCOMPARE(peer.received(), QByteArray("bye\r\n"));
    // The active window is cleared at once, but the form and its subwindow are deleted later, and
    // no message is recorded.
    QCOMPARE(session().activeTelForm.data(), nullptr);
    QTRY_VERIFY(!form && !window);
    QVERIFY(Messages::recorded().isEmpty());
}

void TestTelnetWindow::deviceClosingKeepsWindow()
{
    REQUIRE_ROOT();
    TTelnetForm *form = openThroughDialog(kSwitch5);
    QVERIFY(login(form, QStringLiteral("LAB-SW5>")));
    typeKeys(form, QStringLiteral("exit\r"));
    QVERIFY(waitForText(form, QStringLiteral("Goodbye\n")));
    QTRY_COMPARE(form->terminal()->client()->state(), TelnetClient::State::Unconnected);
    settle();
    QVERIFY(form->isVisible());
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    // After exit the device hangs up, yet the window stays with its text, starting with a newline
    // and then the banner, and with no message.
    QVERIFY(boxText(form).startsWith(QStringLiteral("\nLAB-SW5 lab switch")));
    QVERIFY(Messages::recorded().isEmpty());
}

void TestTelnetWindow::twoWindowsKeepInputApart()
{
    REQUIRE_ROOT();
    TTelnetForm *first = openThroughDialog(kSwitch5);
    TTelnetForm *second = openThroughDialog(kSwitch6);
    QVERIFY(first && second && first != second);
    QVERIFY(login(first, QStringLiteral("LAB-SW5>")));
    QVERIFY(login(second, QStringLiteral("LAB-SW6>")));

    // Half a line in one window, a whole line in the other, then Enter in
    // the first: each device gets its own line.
    typeKeys(first, QStringLiteral("echo alpha"));
    typeKeys(second, QStringLiteral("echo bravo\r"));
    QVERIFY(waitForText(second, QStringLiteral("\nbravo\nLAB-SW6>")));
    typeKeys(first, QStringLiteral("\r"));
    QVERIFY(waitForText(first, QStringLiteral("\nalpha\nLAB-SW5>")));
    // Each switch's last logged line is the one typed in its own window, and neither box shows the
    // other's word.
    QCOMPARE(m_lab->log(kSwitch5).last(), QStringLiteral("LINE echo alpha"));
    QCOMPARE(m_lab->log(kSwitch6).last(), QStringLiteral("LINE echo bravo"));
    QVERIFY(!boxText(first).contains(QStringLiteral("bravo")));
    QVERIFY(!boxText(second).contains(QStringLiteral("alpha")));
}

void TestTelnetWindow::openFromAnotherWindow()
{
    session().telnetIp = kClosed;
    TTelnetForm *form = openTelnetWindow(*m_main);
    // Opening sets both the session's telnetForm and its activeTelForm to the new window.
    QCOMPARE(session().telnetForm.data(), form);
    QCOMPARE(session().activeTelForm.data(), form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Telnet to 127.0.0.48"));
    QTRY_COMPARE(Messages::recorded(), QStringList{QStringLiteral("Connection refused: 127.0.0.48")});

    // A second window becomes the active one; clicking the first takes it back.
    TTelnetForm *other = openTelnetWindow(*m_main);
    QCOMPARE(session().activeTelForm.data(), other);
    QCOMPARE(session().telnetForm.data(), other);
    // A click in the first window's box makes it active again; closing it leaves no active window,
    // even with the other still open.
    QTest::mouseClick(form->telnetTxt()->viewport(), Qt::LeftButton);
    QCOMPARE(session().activeTelForm.data(), form);
    m_main->mdiArea()->subWindowList().first()->close();
    QCOMPARE(session().activeTelForm.data(), nullptr);
}

void TestTelnetWindow::screenshot()
{
    REQUIRE_ROOT();
    TTelnetForm *form = openThroughDialog(kSwitch5);
    QVERIFY(login(form, QStringLiteral("LAB-SW5>")));
    typeKeys(form, QStringLiteral("show version\r"));
    QVERIFY(waitForText(form, QStringLiteral("uptime is 1 day\nLAB-SW5>")));
    typeKeys(form, QStringLiteral("show ter"));
    QTRY_VERIFY(boxText(form).endsWith(QStringLiteral("LAB-SW5>show ter")));
    // Screenshots go to a folder beside the directory named by TNM_BIN_DIR, created if missing.
    const QString folder = QStringLiteral(TNM_BIN_DIR "/../screenshots");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m_main->grab().save(folder + QStringLiteral("/telnet-window.png")));
    m_main->action(QStringLiteral("Telnet to a Device"))->trigger();
    // The dialog is grabbed with an address from the range reserved for documentation in its
    // field.
    m_dialog->telnetIpIpt()->setText(QStringLiteral("192.0.2.10"));
    QVERIFY(m_dialog->grab().save(folder + QStringLiteral("/telnet-dialog.png")));
}

QTEST_MAIN(TestTelnetWindow)
#include "test_telnet_window.moc"
