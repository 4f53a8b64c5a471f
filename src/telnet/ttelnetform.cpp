/*
 * Joins a QPlainTextEdit to a TelnetTerminal. The event filter takes key presses from the box and
 * hands them to the terminal one character at a time. The terminal's printed, echoed and erased
 * signals come back and write into the box. Device output collects in m_pending and is written in
 * batches by flushOutput, either at once or, through a single-shot timer, once the rest of
 * FlushInterval has passed. Echoes and erases flush first, so they always land after the output
 * that came before them. The connection opens on the first non-spontaneous show and closes once,
 * on close.
 */
#include "telnet/ttelnetform.h"

#include "core/mdichild.h"
#include "core/messages.h"
#include "core/session.h"
#include "telnet/telnetterminal.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TTelnetForm::TTelnetForm(QWidget *parent)
    : QWidget(parent)
    , m_telnetTxt(new QPlainTextEdit(this))
    , m_terminal(new TelnetTerminal(this))
{
    MdiChild::track(this, session().activeTelForm);
    setWindowTitle(QStringLiteral("Telnet"));
    setObjectName(QStringLiteral("TelnetForm"));

    m_telnetTxt->setObjectName(QStringLiteral("MyTelnetTxt"));
    m_telnetTxt->setAccessibleName(QStringLiteral("Telnet session"));
    m_telnetTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font keeps the columns of device listings lined up.
    m_telnetTxt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The box only ever grows at its end: typed keys and device output are
    // put there by this window, never edited in place by the box itself.
    m_telnetTxt->setUndoRedoEnabled(false);
    // Drops and input-method composition would put text straight into the box without passing
    // through the terminal, so both are off; text arrives only through keyPressed and the
    // terminal's signals.
    m_telnetTxt->setAcceptDrops(false);
    m_telnetTxt->setAttribute(Qt::WA_InputMethodEnabled, false);
    // A custom menu lets Paste go through typeText instead of the box's own paste, which would
    // insert the clipboard locally.
    m_telnetTxt->setContextMenuPolicy(Qt::CustomContextMenu);
    m_telnetTxt->installEventFilter(this);
    // eventFilter acts only on key presses of the box itself, so events from the viewport always
    // fall through to QWidget::eventFilter.
    m_telnetTxt->viewport()->installEventFilter(this);
    connect(m_telnetTxt, &QWidget::customContextMenuRequested, this, &TTelnetForm::showContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_telnetTxt);

    // Started by printText only when no flush is already scheduled, and stopped by each
    // flushOutput.
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    connect(m_flushTimer, &QTimer::timeout, this, &TTelnetForm::flushOutput);
    connect(m_terminal, &TelnetTerminal::printed, this, &TTelnetForm::printText);
    connect(m_terminal, &TelnetTerminal::echoed, this, &TTelnetForm::echoText);
    connect(m_terminal, &TelnetTerminal::erased, this, &TTelnetForm::eraseLast);
    connect(m_terminal, &TelnetTerminal::failed, this, [this](const QString &message) {
        // Shown once the socket's signal has returned: the box runs an
        // event loop of its own.
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                Messages::show(message, Messages::Icon::Critical, QStringLiteral("Talvex Network Management"),
                               this);
            },
            Qt::QueuedConnection);
    });
}

TTelnetForm::~TTelnetForm() = default;

QSize TTelnetForm::sizeHint() const
{
    return {526, 375};
}

void TTelnetForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimized window, and
    // never start a connection.
    if (event->spontaneous())
        return;
    if (m_started)
        return;
    m_started = true;
    // The address is read once, at the first show, so setting telnetIp before the window opens
    // decides where it connects. Later changes to the session do not move an open window.
    m_address = session().telnetIp;
    setWindowTitle(QStringLiteral("Telnet to ") + m_address);
    m_telnetTxt->setFocus();
    m_terminal->open(m_address);
}

void TTelnetForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A close event can arrive more than once, and the guard closes the terminal only on the
    // first.
    if (!m_closed) {
        m_closed = true;
        m_terminal->close();
    }
}

bool TTelnetForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true here keeps the box from handling the key itself.
        if (watched == m_telnetTxt)
            return keyPressed(static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key was consumed and sent to the terminal, and false to let the box handle
// it.
bool TTelnetForm::keyPressed(QKeyEvent *event)
{
    // Copying from the session and selecting it stay with the box.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return false;
    if (event->matches(QKeySequence::Paste)) {
        // Clipboard text goes to the device as typed keys and is never pasted into the box.
        typeText(QApplication::clipboard()->text());
        return true;
    }
    // After a typed key the caret is back at the end of the session.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveCaretToEnd();
        m_terminal->typeKey(QChar(TelnetTerminal::Enter));
        return true;
    case Qt::Key_Backspace:
        moveCaretToEnd();
        // Backspace goes to the terminal like any other key; the box changes only if the terminal
        // answers with erased.
        m_terminal->typeKey(QChar(TelnetTerminal::Backspace));
        return true;
    case Qt::Key_Delete:
        // No character to type, and the shown text is not edited.
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::AltModifier))
        return false; // caret movement, scrolling and menu keys stay with the box
    moveCaretToEnd();
    // One event can carry several characters, and each is typed separately.
    for (QChar c : text)
        m_terminal->typeKey(c);
    return true;
}

void TTelnetForm::typeText(const QString &text)
{
    // Pasted text is typed key by key; each line end is an Enter.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        m_terminal->typeKey(c == u'\n' || c == u'\r' ? QChar(TelnetTerminal::Enter) : c);
    }
}

void TTelnetForm::appendText(const QString &text)
{
    // Inserts at the end whatever the caret or selection is, then leaves the caret there.
    QTextCursor cursor = m_telnetTxt->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_telnetTxt->setTextCursor(cursor);
    m_telnetTxt->ensureCursorVisible();
}

void TTelnetForm::printText(const QString &text, bool fromLineStart)
{
    // The text redraws the current line. With pending "abc\ndef", the pending text is cut to
    // "abc\n" before text is added. With pending "def", which has no line feed, the whole buffer
    // is cleared and the flag makes flushOutput replace the box's last line as well.
    if (fromLineStart) {
        // What is still waiting of the line being replaced goes.
        const qsizetype end = m_pending.lastIndexOf(u'\n');
        if (end < 0) {
            m_pending.clear();
            m_pendingFromLineStart = true;
        } else {
            m_pending.truncate(end + 1);
        }
    }
    m_pending += text;
    // A flush is already scheduled, and this text joins it.
    if (m_flushTimer->isActive())
        return;
    // Before the first flush the clock is invalid and counts as a full interval, so the first
    // output shows at once. If the last flush was 5 ms ago, the timer waits 15 ms; if it was 30 ms
    // ago, the output is written now.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : FlushInterval;
    if (since >= FlushInterval)
        flushOutput();
    else
        m_flushTimer->start(int(FlushInterval - since));
}

void TTelnetForm::flushOutput()
{
    // echoText and eraseLast call this directly as well, so any scheduled timeout is cancelled
    // here.
    m_flushTimer->stop();
    if (m_pending.isEmpty())
        return;
    QTextCursor cursor = m_telnetTxt->textCursor();
    cursor.movePosition(QTextCursor::End);
    if (m_pendingFromLineStart)
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(m_pending);
    m_pending.clear();
    m_pendingFromLineStart = false;
    m_telnetTxt->setTextCursor(cursor);
    m_telnetTxt->ensureCursorVisible();
    // The interval clock restarts only when something was actually written.
    m_sinceFlush.start();
}

void TTelnetForm::moveCaretToEnd()
{
    QTextCursor cursor = m_telnetTxt->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_telnetTxt->setTextCursor(cursor);
}

void TTelnetForm::echoText(const QString &text)
{
    // A key shows after the output that came before it.
    flushOutput();
    // A line feed ends the line, so masking stops for the next one.
    if (text == QStringLiteral("\n")) {
        m_maskLine = false;
        appendText(text);
        return;
    }
    // The first character of a line decides from the prompt before it
    // whether the line is a password.
    if (m_terminal->lineBuf().size() <= 1)
        m_maskLine = atPasswordPrompt();
    // A masked echo keeps its length: "abc" shows as "***".
    appendText(m_maskLine ? QString(text.size(), u'*') : text);
}

bool TTelnetForm::atPasswordPrompt() const
{
    // Matches a last line that ends in one of the three words, then a colon, with any spaces
    // around the colon, in any letter case. For example, "Enable Password: " matches.
    static const QRegularExpression prompt(QStringLiteral("(password|passcode|secret)\\s*:\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QTextBlock last = m_telnetTxt->document()->lastBlock();
    return prompt.match(last.text()).hasMatch();
}

void TTelnetForm::eraseLast()
{
    // Flushing first makes sure the character removed is the last echoed one and not output still
    // waiting.
    flushOutput();
    QTextCursor cursor = m_telnetTxt->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
    m_telnetTxt->setTextCursor(cursor);
    m_telnetTxt->ensureCursorVisible();
}

void TTelnetForm::showContextMenu(const QPoint &pos)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("&Copy"), m_telnetTxt, &QPlainTextEdit::copy);
    // Copy is enabled only while text is selected.
    copy->setEnabled(m_telnetTxt->textCursor().hasSelection());
    QAction *paste = menu.addAction(QStringLiteral("&Paste"), this,
                                    [this] { typeText(QApplication::clipboard()->text()); });
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select &All"), m_telnetTxt, &QPlainTextEdit::selectAll);
    // The requested position is in viewport coordinates, so it is mapped from the viewport.
    menu.exec(m_telnetTxt->viewport()->mapToGlobal(pos));
}
