#pragma once

#include "platform/tftp/tftppacket.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <optional>
#include <string>

// A TFTP peer that the tests drive packet by packet, so that they can
// repeat, drop, delay or misaddress what a real client would send. Blocking
// calls on the test's own thread; every wait is bounded.
class TftpTestClient final
{
public:
    struct Reply
    {
        Tftp::Packet packet;
        QByteArray bytes; // the packet's datagram; packet.payload points into it
        quint16 fromPort = 0;
        QHostAddress fromAddress;
    };

    explicit TftpTestClient(QHostAddress server = QHostAddress::LocalHost) : m_server(server)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
    }

    quint16 localPort() const { return m_socket.localPort(); }

    void sendTo(quint16 port, const std::string &packet)
    {
        m_socket.writeDatagram(packet.data(), qint64(packet.size()), m_server, port);
    }

    // The next datagram within timeoutMs, parsed; none on time-out or
    // when it does not parse.
    std::optional<Reply> receive(int timeoutMs = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_socket.hasPendingDatagrams()) {
            const int left = timeoutMs - int(clock.elapsed());
            if (left <= 0 || !m_socket.waitForReadyRead(left))
                if (!m_socket.hasPendingDatagrams())
                    return std::nullopt;
        }
        Reply reply;
        reply.bytes.resize(qsizetype(m_socket.pendingDatagramSize()));
        m_socket.readDatagram(reply.bytes.data(), reply.bytes.size(), &reply.fromAddress, &reply.fromPort);
        const auto packet = Tftp::parse(std::string_view(reply.bytes.constData(), size_t(reply.bytes.size())));
        if (!packet)
            return std::nullopt;
        reply.packet = *packet;
        return reply;
    }

    // Sends a write request and returns the first answer.
    std::optional<Reply> request(quint16 serverPort, const std::string &name, const std::string &mode = "octet",
                                 const std::vector<Tftp::Option> &options = {})
    {
        sendTo(serverPort, Tftp::makeRequest(Tftp::Opcode::Wrq, name, mode, options));
        return receive();
    }

    // Sends one DATA block to the transfer port and returns the answer.
    // Answers still queued from before (ACKs the receiver repeated while
    // this peer paused) are dropped first, and so are repeats of the
    // previous block's ACK that cross this block on the way: the receiver's
    // resend timer may fire just as the block leaves.
    std::optional<Reply> data(quint16 transferPort, uint16_t block, const QByteArray &payload)
    {
        while (m_socket.hasPendingDatagrams())
            m_socket.receiveDatagram();
        sendTo(transferPort, Tftp::makeData(block, std::string_view(payload.constData(), size_t(payload.size()))));
        std::optional<Reply> reply = receive();
        for (int repeats = 0; repeats < 5 && isAck(reply, uint16_t(block - 1)); ++repeats)
            reply = receive();
        return reply;
    }

    static bool isAck(const std::optional<Reply> &reply, uint16_t block)
    {
        return reply && reply->packet.opcode == Tftp::Opcode::Ack && reply->packet.block == block;
    }
    static bool isError(const std::optional<Reply> &reply, Tftp::ErrorCode code)
    {
        return reply && reply->packet.opcode == Tftp::Opcode::Error && reply->packet.errorCode == uint16_t(code);
    }

private:
    QHostAddress m_server;
    QUdpSocket m_socket;
};
