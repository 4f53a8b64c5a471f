/*
 * Runs one TFTP write transfer on its own UDP socket, driven by two kinds of event:
 * readPending/handle for each arriving datagram and timedOut for the single-shot timer. start
 * binds the socket, opens the sink and sends the first reply. send remembers each packet so that a
 * time-out or a repeated block can send it again. takeData writes blocks in order into the sink
 * and commits on the short block, while fail aborts the sink; both paths set m_ended and emit
 * ended, and close then stops the timer, detaches the socket and emits closed so the owner can
 * delete the transfer.
 */
#include "platform/tftp/tftptransfer.h"

#include "platform/tftp/tftpfilesink.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

// A negotiated timeout in seconds overrides the settings, so timeout 3 gives 3000 ms and 0 falls
// back to settings.timeoutMs. m_name is only for signals; the raw bytes in m_rawName are what
// commit stores under.
TftpTransfer::TftpTransfer(const Tftp::Packet &request, Tftp::Mode mode, const Tftp::Negotiation &negotiation,
                           const QHostAddress &local, const QHostAddress &peer, quint16 peerPort, int folderFd,
                           const TftpSettings &settings, QObject *parent)
    : QObject(parent),
      m_rawName(request.fileName),
      m_name(QString::fromLocal8Bit(request.fileName.data(), qsizetype(request.fileName.size()))),
      m_mode(mode),
      m_negotiation(negotiation),
      m_local(local),
      m_peer(peer),
      m_peerPort(peerPort),
      m_settings(settings),
      m_timeoutMs(negotiation.timeoutSeconds > 0 ? negotiation.timeoutSeconds * 1000 : settings.timeoutMs),
      m_sink(folderFd)
{
}

TftpTransfer::~TftpTransfer()
{
    // A transfer dropped before its end (the receiver stopping) leaves no file.
    if (!m_ended) {
        // A committed or failed transfer already has m_ended set, so only an unfinished one aborts
        // the sink here.
        m_ended = true;
        m_sink.abort();
    }
}

quint16 TftpTransfer::localPort() const
{
    // Zero until start has created the socket.
    return m_socket ? m_socket->localPort() : 0;
}

bool TftpTransfer::start(QString &error, Tftp::ErrorCode &code)
{
    m_socket = new QUdpSocket(this);
    // The answer leaves from the address the request was sent to, on a new port.
    const bool specific = !m_local.isNull() && m_local.protocol() == QAbstractSocket::IPv4Protocol
                          && !m_local.isBroadcast() && !m_local.isMulticast();
    // The request's own local address is tried first; a null, IPv6, broadcast or multicast
    // address, or a failed bind, falls back to any IPv4 address. Port 0 lets the system choose the
    // new port that serves as the transfer id.
    if (!(specific && m_socket->bind(m_local, 0, QAbstractSocket::DontShareAddress))
        && !m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0, QAbstractSocket::DontShareAddress)) {
        error = QStringLiteral("no port for the transfer: ") + m_socket->errorString();
        code = Tftp::ErrorCode::NotDefined;
        return false;
    }
    std::string why;
    if (!m_sink.open(why)) {
        error = QString::fromStdString(why);
        // Nothing has been sent yet, so the caller reports this code to the peer.
        code = m_sink.outOfSpace() ? Tftp::ErrorCode::DiskFull : Tftp::ErrorCode::AccessViolation;
        return false;
    }
    // The timer must exist before the first send below, since send starts it.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TftpTransfer::timedOut);
    connect(m_socket, &QUdpSocket::readyRead, this, &TftpTransfer::readPending);
    // An OACK stands in for ACK 0 when options were accepted; either way m_lastBlock is 0, so the
    // peer's next DATA must be block 1.
    send(m_negotiation.acknowledged.empty() ? Tftp::makeAck(0) : Tftp::makeOack(m_negotiation.acknowledged));
    return true;
}

void TftpTransfer::send(const std::string &packet)
{
    // Every send restarts the time-out, and the stored copy is what timedOut and a repeated block
    // send again.
    m_lastPacket = packet;
    sendTo(packet, m_peer, m_peerPort);
    m_timer->start(m_timeoutMs);
}

void TftpTransfer::sendTo(const std::string &packet, const QHostAddress &address, quint16 port)
{
    // Unlike send, this leaves the timer and m_lastPacket alone, so error replies to strangers and
    // resends do not change what is repeated.
    m_socket->writeDatagram(packet.data(), qint64(packet.size()), address, port);
}

void TftpTransfer::readPending()
{
    // Bounded by what is queued now; more arrivals bring another readyRead.
    for (int i = 0; i < 256 && m_socket && m_socket->hasPendingDatagrams(); ++i)
        handle(m_socket->receiveDatagram(qint64(Tftp::MaxDatagram) + 1));
}

void TftpTransfer::handle(const QNetworkDatagram &datagram)
{
    if (!datagram.isValid())
        return;
    const QByteArray bytes = datagram.data();
    // Only the IPv4 forms of the addresses are compared; a stranger gets ERROR 5 and this
    // transfer's state is untouched.
    if (datagram.senderAddress().toIPv4Address() != m_peer.toIPv4Address() || datagram.senderPort() != m_peerPort) {
        sendTo(Tftp::makeError(Tftp::ErrorCode::UnknownTransferId, "Unknown transfer ID"), datagram.senderAddress(),
               quint16(datagram.senderPort()));
        return;
    }
    // After a failure nothing more is answered; after a stored file the transfer still listens so
    // it can repeat the final ACK.
    if (m_ended && !m_stored)
        return;
    const std::optional<Tftp::Packet> packet = Tftp::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!packet) {
        if (!m_ended)
            fail(QStringLiteral("malformed packet from the peer"), Tftp::ErrorCode::IllegalOperation);
        return;
    }
    switch (packet->opcode) {
    case Tftp::Opcode::Data:
        takeData(*packet);
        return;
    case Tftp::Opcode::Error:
        if (!m_ended)
            fail(QStringLiteral("the peer ended the transfer: ") + QString::fromStdString(packet->errorMessage));
        else
            close();
        return;
    default:
        if (!m_ended)
            fail(QStringLiteral("unexpected packet in a write transfer"), Tftp::ErrorCode::IllegalOperation);
        return;
    }
}

void TftpTransfer::takeData(const Tftp::Packet &packet)
{
    // The block acknowledged last again: our ACK was lost or late.
    if (packet.block == m_lastBlock) {
        // After the end this repeats the final ACK without restarting the timer, so the lingering
        // deadline stays fixed.
        sendTo(m_lastPacket, m_peer, m_peerPort);
        if (!m_ended)
            m_timer->start(m_timeoutMs);
        return;
    }
    // The expected block wraps at 16 bits: after block 65535 comes 0. Older or skipped blocks are
    // dropped without an answer.
    if (m_ended || packet.block != uint16_t(m_lastBlock + 1))
        return;
    if (packet.payload.size() > m_negotiation.blockSize) {
        fail(QStringLiteral("block larger than agreed"), Tftp::ErrorCode::IllegalOperation);
        return;
    }
    // Checked before counting, on raw payload bytes before any netascii decoding.
    if (m_received + packet.payload.size() > m_settings.maxBytes) {
        fail(QStringLiteral("file larger than %1 bytes").arg(m_settings.maxBytes), Tftp::ErrorCode::DiskFull);
        return;
    }
    m_received += packet.payload.size();
    // Any payload shorter than the block size ends the file, an empty one included: with 512-byte
    // blocks a 1024-byte file ends with an empty block 3.
    const bool last = packet.payload.size() < m_negotiation.blockSize;
    std::string why;
    const bool written = m_mode == Tftp::Mode::Netascii ? m_sink.write(m_decoder.decode(packet.payload, last), why)
                                                        : m_sink.write(packet.payload, why);
    if (!written) {
        fail(QString::fromStdString(why), m_sink.outOfSpace() ? Tftp::ErrorCode::DiskFull
                                                              : Tftp::ErrorCode::AccessViolation);
        return;
    }
    m_lastBlock = packet.block;
    // Progress resets the resend count.
    m_tries = 0;
    if (!last) {
        send(Tftp::makeAck(packet.block));
        return;
    }
    // The sink's count is used, which after netascii decoding can differ from m_received.
    const qint64 bytes = qint64(m_sink.written());
    if (!m_sink.commit(m_rawName, why)) {
        fail(QString::fromStdString(why), Tftp::ErrorCode::AccessViolation);
        return;
    }
    m_ended = true;
    m_stored = true;
    // The final ACK; the transfer stays a while to repeat it if the peer
    // sends the last block again.
    send(Tftp::makeAck(packet.block));
    // With the defaults the transfer lingers 1000 ms × 5 = 5 s; std::max keeps at least one
    // time-out when maxTries is zero or less. timedOut then closes.
    m_timer->start(m_timeoutMs * std::max(1, m_settings.maxTries));
    Q_EMIT ended(true, m_name, bytes, m_peer.toString(), QString());
}

void TftpTransfer::timedOut()
{
    if (m_ended) {
        close();
        return;
    }
    // The first send plus resends make up the tries: with maxTries 5 the packet goes out once, is
    // resent at tries 1 to 4, and the fifth time-out fails.
    if (++m_tries >= m_settings.maxTries) {
        fail(QStringLiteral("timed out waiting for the peer"));
        return;
    }
    sendTo(m_lastPacket, m_peer, m_peerPort);
    m_timer->start(m_timeoutMs);
}

void TftpTransfer::fail(const QString &reason, std::optional<Tftp::ErrorCode> code)
{
    // Without a code (the peer's own ERROR, a time-out) no error packet goes back.
    if (code)
        sendTo(Tftp::makeError(*code, reason.toStdString()), m_peer, m_peerPort);
    m_ended = true;
    m_sink.abort();
    Q_EMIT ended(false, m_name, 0, m_peer.toString(), reason);
    close();
}

void TftpTransfer::close()
{
    if (m_closed)
        return;
    // m_closed makes close run once, so closed is emitted only once even if fail and a later
    // time-out both reach here.
    m_closed = true;
    if (m_timer)
        m_timer->stop();
    // Cuts readyRead, so no further datagrams reach handle while the owner has yet to delete the
    // transfer.
    if (m_socket)
        m_socket->disconnect(this);
    Q_EMIT closed(this);
}
