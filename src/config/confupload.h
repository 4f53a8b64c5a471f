#pragma once

#include "config/confthread.h"
#include "platform/tftp/tftpsettings.h"

#include <QObject>
#include <QString>

class QTimer;
class TftpServer;

// The configuration upload of the main window: the TFTP receiver
// MyTftpServer, listening for as long as this object lives, and the
// one-second timer MyConfTimer whose poll waits, once ConfThread has asked
// a Cisco device to send its configuration, for the file named after the
// device's sysName, and hands it to whoever shows it. The connection road
// drives it: the timer on at Connect and when the table window is shown,
// off on a connection error, the worker started after the table window of
// a Cisco device. No widgets here; the window side connects to
// configurationArrived.
class ConfUpload final : public QObject
{
    Q_OBJECT

public:
    explicit ConfUpload(QObject *owner, const TftpSettings &receiver = {});
    ~ConfUpload() override;

    // The upload installed on owner (a direct child), or none.
    static ConfUpload *of(const QObject *owner);

    // Starts the receiver; false when its port cannot be had.
    bool listen();
    bool receiverListening() const;
    TftpServer *myTftpServer() const { return m_server; }
    QTimer *myConfTimer() const { return m_timer; }
    // The folder where files arrive and where the poll looks.
    QString folder() const;

    // Why no configuration can be received: for the status bar at start,
    // and for the message at the first Cisco connection.
    QString unavailableStatus() const;
    QString unavailableMessage() const;
    // True the first time it is asked after the receiver failed.
    bool firstRefusal();

    // Hand-overs of the connection road.
    void enableTimer();
    void disableTimer();
    enum class Start { Started, NoReceiver };
    // Starts ConfThread for the session's device and current connection;
    // nothing is sent when the receiver is not listening.
    Start startConfThread();

    // The poll, run by MyConfTimer every second.
    void myConfTimerTimer();

    // The newest regular file in folder whose name is sysName followed by
    // "_config.txt", ignoring letter case; empty when there is none.
    static QString findConfigFile(const QString &folder, const QString &sysName);

Q_SIGNALS:
    // The poll found the complete configuration at path. Handlers show it;
    // the timer is disabled and the connection's sockets cleaned up after
    // they return.
    void configurationArrived(const QString &path);
    // A run of ConfThread for the current connection has ended.
    void confThreadEnded(const ConfResult &result);

private:
    TftpServer *m_server;
    QTimer *m_timer;
    bool m_refusalShown = false;
};
