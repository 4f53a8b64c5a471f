#pragma once

#include "platform/tftp/tftpsettings.h"

#include <QObject>
#include <QString>

class QThread;
class TftpListener;

// The program's TFTP receiver: takes write requests (RFC 1350, with the
// blksize, timeout and tsize options of RFC 2347 to 2349) from any peer on
// a UDP port of every local IPv4 address and stores each file in one
// folder, under its requested name, complete or not at all. Only plain
// "*_config.txt" names are taken; read requests are refused. The work runs
// on a thread of its own; the signals arrive on the thread that owns this
// object.
class TftpServer final : public QObject
{
    Q_OBJECT

public:
    explicit TftpServer(const TftpSettings &settings = {}, QObject *parent = nullptr);
    ~TftpServer() override;

    // Opens the port (and the folder); waits for the receiver's thread to
    // do so. False when the port cannot be had, with the reason in
    // errorString().
    bool listen();
    bool isListening() const { return m_listening; }
    QString errorString() const { return m_error; }
    // The port in use (the one chosen when the settings asked for any).
    quint16 port() const { return m_port; }
    QString folder() const { return m_folder; }
    const TftpSettings &settings() const { return m_settings; }

Q_SIGNALS:
    // A file is stored under name in folder(), complete.
    void fileReceived(const QString &name, qint64 bytes, const QString &peer);
    // A request was refused, or a transfer failed; nothing was stored.
    void transferFailed(const QString &name, const QString &peer, const QString &reason);

private:
    void stop();

    TftpSettings m_settings;
    QThread *m_thread = nullptr;
    TftpListener *m_listener = nullptr;
    bool m_listening = false;
    QString m_error;
    QString m_folder;
    quint16 m_port = 0;
};
