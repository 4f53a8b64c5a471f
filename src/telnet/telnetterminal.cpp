/*
 * Turns one telnet session into terminal signals and key handling. Client data is decoded, emitted
 * raw through received() and then passed to print(), which emits screen lines through printed().
 * print() carries CR state across reads in m_crHeld and m_returnPending, and endOutput() clears
 * that state on open, close, error and disconnect. Keys pass from typeKey to applyKey, or wait in
 * m_queue while a hold is on; the single-shot hold timer ends the hold through endHold, which
 * replays the queue.
 */
#include "telnet/telnetterminal.h"

#include "platform/telnet/telnetclient.h"
#include "telnet/telnetaddress.h"

#include <QTimer>

#include <utility>

namespace {
// Read only when a terminal is constructed, so a change affects only terminals created afterwards.
std::chrono::milliseconds s_defaultLineHold = TelnetTerminal::DefaultLineHold;
} // namespace

TelnetTerminal::TelnetTerminal(QObject *parent)
    : QObject(parent)
    , m_client(new TelnetClient(this))
    , m_holdTimer(new QTimer(this))
    , m_lineHold(s_defaultLineHold)
{
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, &TelnetTerminal::endHold);
    connect(m_client, &TelnetClient::dataReceived, this, [this](const QByteArray &data) {
        const QString text = m_codePage.decode(data);
        Q_EMIT received(text);
        print(text);
    });
    connect(m_client, &TelnetClient::errorOccurred, this, [this](const QString &message) {
        endOutput();
        Q_EMIT failed(message);
    });
    connect(m_client, &TelnetClient::disconnected, this, [this] {
        endOutput();
        Q_EMIT ended();
    });
}

TelnetTerminal::~TelnetTerminal() = default;

void TelnetTerminal::setDefaultLineHold(std::chrono::milliseconds hold)
{
    s_defaultLineHold = hold;
}

std::chrono::milliseconds TelnetTerminal::defaultLineHold()
{
    return s_defaultLineHold;
}

void TelnetTerminal::open(const QString &address)
{
    m_lineBuf.clear();
    endOutput();
    const TelnetAddress parsed = TelnetAddress::parse(address);
    if (parsed.kind == TelnetAddress::Kind::Invalid) {
        // Not handed to the socket: it would read "10.1.1" as 10.1.0.1.
        m_client->disconnectFromHost();
        const QString message = QStringLiteral("Host not found: %1").arg(address);
        // Deferred to the event loop so that, like a real connection failure, failed() arrives
        // after open has returned.
        QTimer::singleShot(0, this, [this, message] { Q_EMIT failed(message); });
        return;
    }
    m_client->connectToHost(parsed.host, parsed.port);
}

void TelnetTerminal::close()
{
    m_client->disconnectFromHost();
    endOutput();
}

void TelnetTerminal::print(const QString &text)
{
    QString lines;
    lines.reserve(text.size());
    // Set only when a pending CR wipes out everything this read has produced so far. That tells
    // the receiver to replace the last line it already shows.
    bool fromLineStart = false;
    auto lineEnd = [&] {
        m_returnPending = false;
        lines += u'\n';
    };
    // Text after a carriage return is written over the line it returned to.
    auto write = [&](QStringView part) {
        if (m_returnPending) {
            m_returnPending = false;
            // Only the current line is dropped, and earlier complete lines of this read stay. For
            // "ab\rcd" nothing precedes "ab", so the output is "cd" with fromLineStart true.
            const qsizetype end = lines.lastIndexOf(u'\n');
            if (end < 0) {
                lines.clear();
                fromLineStart = true;
            } else {
                lines.truncate(end + 1);
            }
        }
        lines += part;
    };

    const qsizetype size = text.size();
    qsizetype at = 0;
    if (m_crHeld && size > 0) {
        // The CR that ended the previous read.
        m_crHeld = false;
        // For "ab\r" followed by a read of "\ncd", the first read prints "ab" and the second
        // prints "\ncd", a single line end as if CR LF had arrived together.
        if (text.front() == u'\n') {
            lineEnd();
            at = 1;
        } else {
            m_returnPending = true;
        }
    }
    while (at < size) {
        qsizetype next = at;
        while (next < size && text[next] != u'\r' && text[next] != u'\n')
            ++next;
        if (next > at)
            write(QStringView(text).mid(at, next - at));
        if (next == size)
            break;
        if (text[next] == u'\n') {
            lineEnd();
            at = next + 1;
        } else if (next + 1 == size) {
            m_crHeld = true;
            at = size;
        } else if (text[next + 1] == u'\n') {
            lineEnd();
            at = next + 2;
        } else {
            // A lone CR. The following text overwrites the line, but a line end arriving first
            // clears the pending state through lineEnd and keeps the line.
            m_returnPending = true;
            at = next + 1;
        }
    }
    // A read that produced no text, such as one holding only a final CR, emits nothing.
    if (!lines.isEmpty())
        Q_EMIT printed(lines, fromLineStart);
}

void TelnetTerminal::endOutput()
{
    // A CR the device sent last only returned to the start of the line.
    m_crHeld = false;
    m_returnPending = false;
}

void TelnetTerminal::typeKey(QChar key)
{
    if (m_holding) {
        m_queue.push_back(key);
        return;
    }
    applyKey(key);
}

void TelnetTerminal::endPause()
{
    if (!m_holding)
        return;
    m_holdTimer->stop();
    endHold();
}

void TelnetTerminal::applyKey(QChar key)
{
    switch (key.unicode()) {
    case Enter:
        Q_EMIT echoed(QStringLiteral("\n"));
        // Enter is echoed even on an empty line, but only a non-empty line is sent and starts a
        // pause.
        if (!m_lineBuf.isEmpty())
            sendLine();
        return;
    case Backspace:
        if (!m_lineBuf.isEmpty()) {
            m_lineBuf.chop(1);
            Q_EMIT erased();
        }
        return;
    case u' ':
        // At line start the space goes out alone, with no line end and no pause.
        if (m_lineBuf.isEmpty())
            m_client->sendChar(' ');
        else
            m_lineBuf.append(' ');
        Q_EMIT echoed(QStringLiteral(" "));
        return;
    default: {
        // A character with no Windows-1252 byte is sent as '?'.
        const int byte = CodePage::unicodeToWindows1252(key.unicode());
        m_lineBuf.append(byte < 0 ? '?' : char(byte));
        // Control characters go to the device but show nothing here.
        if (key.isPrint() || key == u'\t')
            Q_EMIT echoed(QString(key));
        return;
    }
    }
}

void TelnetTerminal::sendLine()
{
    // The buffer is emptied before sending, so keys applied later start a fresh line.
    const QByteArray line = std::exchange(m_lineBuf, {});
    for (char c : line)
        m_client->sendChar(c);
    m_client->sendLineEnd();
    // A hold of zero or less disables the pause.
    if (m_lineHold.count() > 0) {
        m_holding = true;
        m_holdTimer->start(m_lineHold);
    }
}

void TelnetTerminal::endHold()
{
    m_holding = false;
    // The keys typed during the pause, in order, until one starts a new pause.
    while (!m_holding && !m_queue.empty()) {
        const QChar key = m_queue.front();
        m_queue.pop_front();
        applyKey(key);
    }
}
