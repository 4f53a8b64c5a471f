#pragma once

#include "platform/tftp/tftppacket.h"
#include "platform/tftp/tftpsettings.h"

#include <QObject>
#include <QString>

#include <vector>

class QNetworkDatagram;
class QUdpSocket;
class TftpTransfer;

// The receiver's well-known port, on the receiver's own thread: takes
// write requests, checks their file name, mode and options, and starts a
// TftpTransfer for each one accepted; read requests and anything else are
// answered with an ERROR packet. Used only through TftpServer.
class TftpListener final : public QObject
{
    Q_OBJECT

public:
    explicit TftpListener(const TftpSettings &settings);
    ~TftpListener() override;

    // Both run on the receiver's thread.
    Q_INVOKABLE bool listen();
    Q_INVOKABLE void shutdown();

    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    QString folder() const { return m_folder; }

Q_SIGNALS:
    void fileReceived(const QString &name, qint64 bytes, const QString &peer);
    void transferFailed(const QString &name, const QString &peer, const QString &reason);

private:
    void readRequests();
    void handleRequest(const QNetworkDatagram &datagram);
    void refuse(const QNetworkDatagram &datagram, Tftp::ErrorCode code, const std::string &message,
                const QString &name);
    void transferClosed(TftpTransfer *transfer);

    TftpSettings m_settings;
    QUdpSocket *m_socket = nullptr;
    int m_folderFd = -1;
    QString m_folder;
    QString m_error;
    quint16 m_port = 0;
    std::vector<TftpTransfer *> m_transfers;
};
