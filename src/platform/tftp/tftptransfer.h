#pragma once

#include "platform/tftp/netasciidecoder.h"
#include "platform/tftp/tftpfilesink.h"
#include "platform/tftp/tftppacket.h"
#include "platform/tftp/tftpsettings.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

class QNetworkDatagram;
class QTimer;
class QUdpSocket;

// One write transfer, from the accepted request to the last acknowledgement,
// on a port of its own (its transfer id). Blocks are taken in order and
// written once: a repeated block is acknowledged again, a block from any
// other peer gets ERROR 5, the last packet is sent again when the peer is
// silent for the time-out, and the transfer is given up after the last
// try. The short final block completes the file; the transfer then waits a
// little longer in case the peer did not get the final ACK. Lives on the
// receiver's thread.
class TftpTransfer final : public QObject
{
    Q_OBJECT

public:
    TftpTransfer(const Tftp::Packet &request, Tftp::Mode mode, const Tftp::Negotiation &negotiation,
                 const QHostAddress &local, const QHostAddress &peer, quint16 peerPort, int folderFd,
                 const TftpSettings &settings, QObject *parent = nullptr);
    ~TftpTransfer() override;

    // Opens the port and the file and answers the request (OACK, or ACK 0).
    // On failure the reason is in error and nothing was sent.
    bool start(QString &error, Tftp::ErrorCode &code);

    const QHostAddress &peer() const { return m_peer; }
    quint16 peerPort() const { return m_peerPort; }
    quint16 localPort() const;
    QString fileName() const { return m_name; }

Q_SIGNALS:
    // Once per transfer: the file is stored, or the transfer failed.
    void ended(bool stored, const QString &name, qint64 bytes, const QString &peer, const QString &reason);
    // The transfer needs nothing more; the owner may delete it.
    void closed(TftpTransfer *transfer);

private:
    void readPending();
    void handle(const QNetworkDatagram &datagram);
    void takeData(const Tftp::Packet &packet);
    void send(const std::string &packet);
    void sendTo(const std::string &packet, const QHostAddress &address, quint16 port);
    void timedOut();
    void fail(const QString &reason, std::optional<Tftp::ErrorCode> code = std::nullopt);
    void close();

    std::string m_rawName;
    QString m_name;
    Tftp::Mode m_mode;
    Tftp::Negotiation m_negotiation;
    QHostAddress m_local;
    QHostAddress m_peer;
    quint16 m_peerPort;
    TftpSettings m_settings;
    int m_timeoutMs;
    QUdpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    TftpFileSink m_sink;
    NetasciiDecoder m_decoder;
    std::string m_lastPacket;
    uint16_t m_lastBlock = 0; // the block acknowledged last (0: the request)
    uint64_t m_received = 0;  // DATA payload bytes taken so far
    int m_tries = 0;
    bool m_stored = false;
    bool m_ended = false;
    bool m_closed = false;
};
