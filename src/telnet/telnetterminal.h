#pragma once

#include "platform/rtf/codepage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>

class QTimer;
class TelnetClient;

// The working part of one telnet terminal window, without the window: the
// session to the device, the line typed so far (each terminal keeps its
// own, so typing in one window never reaches another window's device), the
// key rules, and the pause after a sent line.
//
// Keys: Enter sends the line, then the line end, and starts the pause (an
// empty line sends nothing); Backspace drops the last character of the
// line; a space at the start of a line goes out at once (a pager waiting
// for a key gets it), inside a line it waits for Enter; every other
// character is added to the line in the Windows-1252 code page.
//
// The pause holds sending only: the event loop keeps running, output keeps
// arriving, and keys typed meanwhile wait in order until the pause ends.
//
// Output is handed on twice: as the device sent it (received()) and as a
// screen shows it (printed()), where every line end is one "\n". A device
// ends lines with CR LF, and the two often arrive in separate reads, so a
// CR at the end of a read waits for the next read to say what it is. A
// lone CR (CR NUL on the wire) is a carriage return: output goes back to
// the start of its line and the next text written replaces that line,
// which is how devices redraw a line (a pager wiping its "--More--", a
// counter counting up). A line end straight after it keeps the line, and
// a CR that is the last thing the device sends before it hangs up changes
// nothing.
class TelnetTerminal final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultLineHold{1000};
    static constexpr char16_t Enter = 13;
    static constexpr char16_t Backspace = 8;

    explicit TelnetTerminal(QObject *parent = nullptr);
    ~TelnetTerminal() override;

    // The pause new terminals use (tests shorten it).
    static void setDefaultLineHold(std::chrono::milliseconds hold);
    static std::chrono::milliseconds defaultLineHold();
    void setLineHold(std::chrono::milliseconds hold) { m_lineHold = hold; }
    std::chrono::milliseconds lineHold() const { return m_lineHold; }

    // Connects to the address as typed (see TelnetAddress; port 23 unless
    // the text names one) and returns at once; a failure, text that is no
    // address included, arrives as failed().
    void open(const QString &address);
    // Sends what is queued and closes the session; no signal follows.
    void close();

    // One typed character: Enter (13), Backspace (8) or any other.
    void typeKey(QChar key);
    // Ends a pause under way now, as if its time had run out: the keys
    // queued during it go on, up to the next Enter and its pause.
    void endPause();

    QByteArray lineBuf() const { return m_lineBuf; }
    bool isHolding() const { return m_holding; }
    qsizetype queuedKeys() const { return qsizetype(m_queue.size()); }
    TelnetClient *client() const { return m_client; }

Q_SIGNALS:
    // Device output, decoded from Windows-1252, control characters as sent.
    void received(const QString &text);
    // The same output as lines: "\n" ends a line and no CR is left. With
    // fromLineStart, the text replaces the last line shown (the device
    // returned to its start); otherwise it continues where output ended.
    void printed(const QString &text, bool fromLineStart);
    // What the terminal shows for a key as it takes effect: the character,
    // "\n" for Enter; erased() when Backspace removed a character.
    void echoed(const QString &text);
    void erased();
    // The connection failed or broke; the message names the host.
    void failed(const QString &message);
    // The device ended the session.
    void ended();

private:
    void print(const QString &text);
    void endOutput();
    void applyKey(QChar key);
    void sendLine();
    void endHold();

    TelnetClient *m_client = nullptr;
    QTimer *m_holdTimer = nullptr;
    std::chrono::milliseconds m_lineHold;
    bool m_holding = false;
    QByteArray m_lineBuf;
    std::deque<QChar> m_queue;
    CodePage m_codePage;
    bool m_crHeld = false;        // the last read ended in a CR not yet placed
    bool m_returnPending = false; // a lone CR: the next text replaces its line
};
