/*
 * Owns the receiving folder's descriptor and the well-known UDP socket, and turns each accepted
 * write request into a TftpTransfer. listen opens both, and readRequests passes each datagram to
 * handleRequest. handleRequest either refuses it with an ERROR packet or starts a transfer kept in
 * m_transfers. A transfer's ended signal is relayed as fileReceived or transferFailed, and its
 * closed signal removes and deletes it. shutdown deletes the transfers first, then the socket,
 * then the folder descriptor they were given.
 */
#include "platform/tftp/tftplistener.h"

#include "platform/tftp/tftpfilename.h"
#include "platform/tftp/tftpfilesink.h"
#include "platform/tftp/tftptransfer.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

TftpListener::TftpListener(const TftpSettings &settings) : m_settings(settings) {}

TftpListener::~TftpListener()
{
    shutdown();
}

bool TftpListener::listen()
{
    // Restarting releases any previous socket, folder and transfers; an empty folder setting means
    // the current folder.
    shutdown();
    m_folder = QDir(m_settings.folder.isEmpty() ? QDir::currentPath() : m_settings.folder).absolutePath();
    std::string why;
    m_folderFd = TftpFileSink::openFolder(QFile::encodeName(m_folder).toStdString(), why);
    if (m_folderFd < 0) {
        m_error = QString::fromStdString(why);
        return false;
    }
    m_socket = new QUdpSocket(this);
    // Not shared: a second receiver on the same port must fail, not steal
    // half of the requests.
    if (!m_socket->bind(m_settings.address, m_settings.port, QAbstractSocket::DontShareAddress)) {
        m_error = QStringLiteral("UDP port %1 cannot be opened: %2").arg(m_settings.port).arg(m_socket->errorString());
        // Everything opened so far is released again, leaving no socket and no folder descriptor
        // behind.
        delete m_socket;
        m_socket = nullptr;
        TftpFileSink::closeFolder(m_folderFd);
        m_folderFd = -1;
        return false;
    }
    // With port 0 the system picks one; localPort reports which.
    m_port = m_socket->localPort();
    m_error.clear();
    connect(m_socket, &QUdpSocket::readyRead, this, &TftpListener::readRequests);
    return true;
}

void TftpListener::shutdown()
{
    // Transfers still running are dropped with their temporary files.
    for (TftpTransfer *transfer : std::exchange(m_transfers, {})) {
        transfer->disconnect(this);
        delete transfer;
    }
    delete m_socket;
    m_socket = nullptr;
    TftpFileSink::closeFolder(m_folderFd);
    m_folderFd = -1;
}

void TftpListener::readRequests()
{
    // At most 256 datagrams per call; each is read with room for one byte beyond
    // Tftp::MaxDatagram.
    for (int i = 0; i < 256 && m_socket && m_socket->hasPendingDatagrams(); ++i)
        handleRequest(m_socket->receiveDatagram(qint64(Tftp::MaxDatagram) + 1));
}

void TftpListener::refuse(const QNetworkDatagram &datagram, Tftp::ErrorCode code, const std::string &message,
                          const QString &name)
{
    const std::string packet = Tftp::makeError(code, message);
    m_socket->writeDatagram(packet.data(), qint64(packet.size()), datagram.senderAddress(),
                            quint16(datagram.senderPort()));
    Q_EMIT transferFailed(name, datagram.senderAddress().toString(), QString::fromStdString(message));
}

void TftpListener::handleRequest(const QNetworkDatagram &datagram)
{
    // A datagram without a usable sender port cannot be answered.
    if (!datagram.isValid() || datagram.senderPort() <= 0)
        return;
    const QByteArray bytes = datagram.data();
    std::string why;
    const std::optional<Tftp::Packet> packet = Tftp::parse(std::string_view(bytes.constData(), size_t(bytes.size())), &why);
    if (!packet) {
        refuse(datagram, Tftp::ErrorCode::IllegalOperation, "Illegal TFTP operation: " + why, QString());
        return;
    }
    const QString name = QString::fromLocal8Bit(packet->fileName.data(), qsizetype(packet->fileName.size()));
    if (packet->opcode == Tftp::Opcode::Rrq) {
        refuse(datagram, Tftp::ErrorCode::AccessViolation, "Read requests are not served", name);
        return;
    }
    if (packet->opcode != Tftp::Opcode::Wrq) {
        // A stray packet of a transfer that has ended: no answer to an
        // ERROR, an illegal operation for anything else.
        if (packet->opcode != Tftp::Opcode::Error)
            refuse(datagram, Tftp::ErrorCode::IllegalOperation, "Illegal TFTP operation", QString());
        return;
    }
    const QHostAddress peer = datagram.senderAddress();
    const quint16 peerPort = quint16(datagram.senderPort());
    // The peer repeats a request we are already serving: its transfer
    // answers it.
    for (const TftpTransfer *transfer : m_transfers) {
        // The peer's address and port identify its transfer, so a repeated request from the same
        // port starts no second one.
        if (transfer->peer().toIPv4Address() == peer.toIPv4Address() && transfer->peerPort() == peerPort)
            return;
    }
    const std::optional<Tftp::Mode> mode = Tftp::modeFromText(packet->mode);
    if (!mode) {
        refuse(datagram, Tftp::ErrorCode::IllegalOperation, "Unknown transfer mode", name);
        return;
    }
    const std::string refusal = TftpFileName::refusal(packet->fileName);
    if (!refusal.empty()) {
        refuse(datagram, Tftp::ErrorCode::AccessViolation, "Access violation: " + refusal, name);
        return;
    }
    const Tftp::Negotiation negotiation = Tftp::negotiate(packet->options);
    // Refused only when the peer announces a size: a tsize of 2000000 against maxBytes 1000000
    // gets DiskFull; without tsize the request goes on.
    if (negotiation.transferSize && *negotiation.transferSize > m_settings.maxBytes) {
        refuse(datagram, Tftp::ErrorCode::DiskFull, "File too large", name);
        return;
    }
    // Checked after the other refusals, so a malformed request is refused for its own reason even
    // when the limit is reached.
    if (int(m_transfers.size()) >= m_settings.maxTransfers) {
        refuse(datagram, Tftp::ErrorCode::NotDefined, "Too many transfers at once", name);
        return;
    }
    auto *transfer = new TftpTransfer(*packet, *mode, negotiation, datagram.destinationAddress(), peer, peerPort,
                                      m_folderFd, m_settings, this);
    QString error;
    Tftp::ErrorCode code = Tftp::ErrorCode::NotDefined;
    // start reports both the text and the TFTP error code for the refusal; the transfer is deleted
    // before answering.
    if (!transfer->start(error, code)) {
        delete transfer;
        refuse(datagram, code, error.toStdString(), name);
        return;
    }
    connect(transfer, &TftpTransfer::ended, this,
            [this](bool stored, const QString &file, qint64 size, const QString &from, const QString &reason) {
                if (stored)
                    Q_EMIT fileReceived(file, size, from);
                else
                    Q_EMIT transferFailed(file, from, reason);
            });
    connect(transfer, &TftpTransfer::closed, this, &TftpListener::transferClosed);
    m_transfers.push_back(transfer);
}

void TftpListener::transferClosed(TftpTransfer *transfer)
{
    // A transfer no longer in the list is ignored, so a second closed signal does nothing.
    const auto it = std::find(m_transfers.begin(), m_transfers.end(), transfer);
    if (it == m_transfers.end())
        return;
    m_transfers.erase(it);
    // Called from inside the transfer: it goes once control is back here.
    transfer->deleteLater();
}
