#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <set>
#include <utility>
#include <vector>

// A UDP relay between SNMP managers and one agent, on its own thread: it
// forwards every datagram both ways, records the version, community,
// request id, first OID and (for a GETBULK) max-repetitions of each request
// it sees and how many requests were unanswered at once, and can be told to
// stop forwarding requests, as a device that stops answering, or to play an
// agent whose GETBULK is broken.
class UdpRelay final : public QThread
{
public:
    struct Request
    {
        int version = -1;
        QByteArray community;
        int pduType = -1;
        qint64 requestId = -1;
        qint64 errorStatus = -1; // non-repeaters in a GETBULK
        qint64 errorIndex = -1;  // max-repetitions in a GETBULK
        QByteArray firstOid;     // dotted
        int varbindsAt = -1;     // offset of the varbind list in the datagram
    };

    static constexpr int GetBulk = 0xA5;

    // What the relay does with a GETBULK.
    enum class BulkAnswer {
        Forward,
        Drop,       // the agent stays silent
        GenErr,     // the agent answers genErr
        TooBigOver, // the agent answers tooBig above setTooBigOver() repetitions
    };

    UdpRelay(QHostAddress listen, quint16 listenPort, QHostAddress agent, quint16 agentPort)
        : m_listen(listen), m_listenPort(listenPort), m_agent(agent), m_agentPort(agentPort)
    {
    }
    ~UdpRelay() override
    {
        quit();
        wait();
    }

    bool startAndWait()
    {
        start();
        while (!m_ready && !m_failed)
            QThread::msleep(5);
        return m_ready;
    }

    // Forward at most n more requests, then drop the rest (-1: no limit).
    void setForwardLimit(int n) { m_limit = n; }
    void setBulkAnswer(BulkAnswer answer, int tooBigOver = 0)
    {
        m_bulkAnswer = answer;
        m_tooBigOver = tooBigOver;
    }
    // The most requests forwarded and not yet answered at one time.
    int maxOutstanding() const { return m_maxOutstanding; }

    std::vector<Request> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    void clearRequests()
    {
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
        m_maxOutstanding = 0;
    }

    // Decodes the start of an SNMP v1/v2c message.
    static Request decode(const QByteArray &d)
    {
        Request r;
        int pos = 0;
        auto header = [&](int &tag, int &len) {
            if (pos + 2 > d.size())
                return false;
            tag = quint8(d[pos++]);
            len = quint8(d[pos++]);
            if (len & 0x80) {
                const int bytes = len & 0x7F;
                len = 0;
                for (int i = 0; i < bytes && pos < d.size(); ++i)
                    len = (len << 8) | quint8(d[pos++]);
            }
            return pos + (tag == 0x30 || tag >= 0xA0 ? 0 : len) <= d.size();
        };
        auto integer = [&](int len) {
            qint64 v = 0;
            for (int i = 0; i < len; ++i)
                v = (v << 8) | quint8(d[pos++]);
            return v;
        };
        int tag = 0, len = 0;
        if (!header(tag, len) || tag != 0x30)
            return r;
        if (!header(tag, len) || tag != 0x02)
            return r;
        r.version = int(integer(len));
        if (!header(tag, len) || tag != 0x04)
            return r;
        r.community = d.mid(pos, len);
        pos += len;
        if (!header(tag, len))
            return r;
        r.pduType = tag;
        if (!header(tag, len) || tag != 0x02)
            return r;
        r.requestId = integer(len);
        if (!header(tag, len) || tag != 0x02)
            return r;
        r.errorStatus = integer(len);
        if (!header(tag, len) || tag != 0x02)
            return r;
        r.errorIndex = integer(len);
        r.varbindsAt = pos;
        if (!header(tag, len) || tag != 0x30 || !header(tag, len) || tag != 0x30 || !header(tag, len)
            || tag != 0x06 || len < 1)
            return r;
        // The first two sub-identifiers share the first octet.
        r.firstOid = QByteArray::number(quint8(d[pos]) / 40) + '.' + QByteArray::number(quint8(d[pos]) % 40);
        quint64 sub = 0;
        for (int i = 1; i < len; ++i) {
            sub = (sub << 7) | (quint8(d[pos + i]) & 0x7F);
            if (!(quint8(d[pos + i]) & 0x80)) {
                r.firstOid += '.' + QByteArray::number(sub);
                sub = 0;
            }
        }
        return r;
    }

    // The answer an agent gives with errorStatus to request, its bindings
    // returned as they came.
    static QByteArray errorAnswer(const QByteArray &request, const Request &r, int errorStatus)
    {
        auto tlv = [](int tag, const QByteArray &content) {
            QByteArray out(1, char(tag));
            const int n = int(content.size());
            if (n < 0x80) {
                out += char(n);
            } else {
                out += char(0x82);
                out += char(n >> 8);
                out += char(n & 0xFF);
            }
            return out + content;
        };
        auto integer = [&tlv](qint64 v) {
            QByteArray bytes;
            do {
                bytes.prepend(char(v & 0xFF));
                v >>= 8;
            } while (v > 0);
            if (quint8(bytes[0]) & 0x80)
                bytes.prepend('\0');
            return tlv(0x02, bytes);
        };
        const QByteArray pdu = integer(r.requestId) + integer(errorStatus) + integer(1)
            + request.mid(r.varbindsAt);
        return tlv(0x30, integer(r.version) + tlv(0x04, r.community) + tlv(0xA2, pdu));
    }

protected:
    void run() override
    {
        QUdpSocket front;
        if (!front.bind(m_listen, m_listenPort)) {
            m_failed = true;
            return;
        }
        QHash<quint16, QUdpSocket *> backs;
        QObject::connect(&front, &QUdpSocket::readyRead, [&] {
            while (front.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray data(int(front.pendingDatagramSize()), 0);
                front.readDatagram(data.data(), data.size(), &from, &port);
                const Request request = decode(data);
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests.push_back(request);
                }
                if (m_limit == 0)
                    continue;
                if (m_limit > 0)
                    --m_limit;
                if (request.pduType == GetBulk && request.varbindsAt > 0) {
                    const BulkAnswer answer = m_bulkAnswer;
                    if (answer == BulkAnswer::Drop)
                        continue;
                    if (answer == BulkAnswer::GenErr
                        || (answer == BulkAnswer::TooBigOver && request.errorIndex > m_tooBigOver)) {
                        front.writeDatagram(errorAnswer(data, request, answer == BulkAnswer::GenErr ? 5 : 1),
                                            from, port);
                        continue;
                    }
                }
                {
                    QMutexLocker lock(&m_mutex);
                    m_outstanding.insert({port, request.requestId});
                    m_maxOutstanding = std::max<int>(m_maxOutstanding, int(m_outstanding.size()));
                }
                QUdpSocket *&back = backs[port];
                if (!back) {
                    back = new QUdpSocket;
                    back->bind(QHostAddress::LocalHost, 0);
                    QObject::connect(back, &QUdpSocket::readyRead, [this, &front, back, from, port] {
                        while (back->hasPendingDatagrams()) {
                            QByteArray reply(int(back->pendingDatagramSize()), 0);
                            back->readDatagram(reply.data(), reply.size());
                            {
                                QMutexLocker lock(&m_mutex);
                                m_outstanding.erase({port, decode(reply).requestId});
                            }
                            front.writeDatagram(reply, from, port);
                        }
                    });
                }
                back->writeDatagram(data, m_agent, m_agentPort);
            }
        });
        m_ready = true;
        exec();
        qDeleteAll(backs);
    }

private:
    QHostAddress m_listen;
    quint16 m_listenPort;
    QHostAddress m_agent;
    quint16 m_agentPort;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_limit{-1};
    std::atomic<BulkAnswer> m_bulkAnswer{BulkAnswer::Forward};
    std::atomic<int> m_tooBigOver{0};
    mutable QMutex m_mutex;
    std::vector<Request> m_requests;
    std::set<std::pair<quint16, qint64>> m_outstanding;
    std::atomic<int> m_maxOutstanding{0};
};
