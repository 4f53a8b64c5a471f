/*
 * Implements a one-client TCP listener. The constructor wires newConnection, and the first client
 * socket gets handlers that append each read to m_received and set m_eof at end of input. Every
 * wait spins the event loop through QTest::qWaitFor until a condition on that shared state holds,
 * which lets those handlers run. waitForMarker and take consume the same buffer that received()
 * reads.
 */
#include "platform/telnet/rawpeer.h"

#include <QTcpSocket>
#include <QTest>

#include <utility>

RawPeer::RawPeer(const QHostAddress &address, quint16 port)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        QTcpSocket *peer = m_server.nextPendingConnection();
        if (m_peer) {
            // One client per peer; a second one is a fault the test will see
            // as a missing connection.
            peer->abort();
            peer->deleteLater();
            return;
        }
        m_peer = peer;
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] { m_received += m_peer->readAll(); });
        QObject::connect(peer, &QTcpSocket::readChannelFinished, peer, [this] { m_eof = true; });
    });
    // Port 0 picks a free port. A failed listen shows only through isListening().
    m_server.listen(address, port);
}

bool RawPeer::waitForPeer(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_peer != nullptr; }, timeoutMs);
}

void RawPeer::send(const QByteArray &bytes)
{
    if (!m_peer)
        return;
    m_peer->write(bytes);
    m_peer->flush();
}

void RawPeer::closePeer()
{
    if (m_peer)
        m_peer->disconnectFromHost();
}

bool RawPeer::waitForBytes(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_received.size() >= count; }, timeoutMs);
}

bool RawPeer::waitForEof(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_eof; }, timeoutMs);
}

std::optional<QByteArray> RawPeer::waitForMarker(QByteArrayView marker, int timeoutMs)
{
    if (!QTest::qWaitFor([&] { return m_received.contains(marker); }, timeoutMs))
        return std::nullopt;
    // For example, with "ab\x01cd" received and marker "\x01": at is 2, the buffer becomes "abcd"
    // and "ab" is returned. The returned bytes stay in the buffer too.
    const qsizetype at = m_received.indexOf(marker);
    m_received.remove(at, marker.size());
    return m_received.left(at);
}

QByteArray RawPeer::take()
{
    return std::exchange(m_received, {});
}
