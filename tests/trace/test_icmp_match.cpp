// Which received ICMP packets count as the answer to one echo request: the
// echo reply carrying our identifier and sequence, or an error report that
// quotes our request to our destination; never another program's or an
// earlier request's answer, never a malformed packet.
#include "icmppackets.h"

#include <QTest>

using namespace IcmpPackets;

namespace {
// Every row below is judged against the request with identifier Id and sequence Seq, sent from Me
// to Target; Router is the hop that reports on it.
const uint16_t Id = 0x4A21;
const uint16_t Seq = 7;
const uint32_t Me = ip(10, 200, 1, 2);
const uint32_t Target = ip(10, 200, 4, 2);
const uint32_t Router = ip(10, 200, 2, 2);
} // namespace

class TestIcmpMatch final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is a whole IPv4 packet as a raw socket reads it, whether it answers request (Id,
    // Seq) to Target, and the sender expected when it does.
    void rawPackets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<uint>("from");
        // The sender defaults to 0 because rawPackets compares it only for rows that are ours.
        auto row = [](const char *name, const std::string &p, bool ours, uint32_t from = 0) {
            QTest::newRow(name) << QByteArray::fromStdString(p) << ours << uint(from);
        };
        row("echo reply", packet(Target, Me, echoReply(Id, Seq)), true, Target);
        // Eight option bytes make the outer IP header 28 bytes long, so the ICMP message no longer
        // starts at offset 20.
        row("echo reply with IP options", packet(Target, Me, echoReply(Id, Seq), 8), true, Target);
        // The sequence 6 and the identifier 0x4A22 each differ from the request in one field only,
        // so both checks are needed.
        row("echo reply to an earlier request", packet(Target, Me, echoReply(Id, Seq - 1)), false);
        row("echo reply of another program", packet(Target, Me, echoReply(Id + 1, Seq)), false);
        row("time exceeded", packet(Router, Me, errorReport(11, Me, Target, Id, Seq)), true, Router);
        row("unreachable", packet(Router, Me, errorReport(3, Me, Target, Id, Seq)), true, Router);
        row("report on an earlier request", packet(Router, Me, errorReport(11, Me, Target, Id, Seq - 1)), false);
        row("report on another program's request", packet(Router, Me, errorReport(11, Me, Target, Id ^ 1, Seq)),
            false);
        // The quote matches in identifier and sequence, but its destination is not Target.
        row("report on a request to elsewhere",
            packet(Router, Me, errorReport(11, Me, ip(10, 200, 4, 9), Id, Seq)), false);
        // Protocol 17 in the quoted IP header: the quoted 8 bytes are not an echo header even
        // though they carry our identifier and sequence.
        row("report on a UDP datagram", packet(Router, Me, errorReport(11, Me, Target, Id, Seq, 17)), false);
        // A type 8 request from Me, not a reply, even though identifier and sequence match.
        row("our own request looped back", packet(Me, Target, IcmpMatch::echoRequest(Id, Seq, "x")), false);
        const std::string report = packet(Router, Me, errorReport(11, Me, Target, Id, Seq));
        // The report is 20 + 8 + 20 + 8 = 56 bytes; dropping the last byte leaves 7 bytes of the
        // quoted echo header.
        row("report cut inside the quoted echo header", report.substr(0, report.size() - 1), false);
        // 20 + 8 + 12 = 40 bytes keeps only 12 of the quoted IP header's 20 bytes.
        row("report cut inside the quoted IP header", report.substr(0, 20 + 8 + 12), false);
        std::string notIcmp = packet(Target, Me, echoReply(Id, Seq));
        // Byte 9 is the IP protocol field; 17 replaces ICMP's 1.
        notIcmp[9] = 17;
        row("not ICMP", notIcmp, false);
        std::string v6 = packet(Target, Me, echoReply(Id, Seq));
        // 0x65 puts version 6 in the high nibble and keeps a header length of 5 words.
        v6[0] = 0x65;
        row("not IPv4", v6, false);
        row("empty", std::string(), false);
        // 20 bytes with a total length of 20: no ICMP message follows.
        row("IP header only", ipHeader(Target, Me, 1, 0), false);
    }

    void rawPackets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ours);
        QFETCH(uint, from);
        uint32_t sender = 0;
        QCOMPARE(IcmpMatch::rawAnswer(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), Id,
                                      Seq, Target, sender),
                 ours);
        if (ours)
            QCOMPARE(sender, from);
    }

    // A datagram socket reads the ICMP message without its IP header, and
    // an error report's quoted request from its echo header on.
    void datagramMessages()
    {
        auto bytes = [](const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); };
        const std::string reply = echoReply(Id, Seq);
        QVERIFY(IcmpMatch::datagramReply(bytes(reply), reply.size(), Id, Seq));
        QVERIFY(!IcmpMatch::datagramReply(bytes(reply), reply.size(), Id, Seq + 1));
        // Seven bytes are fewer than the 8-byte echo header.
        QVERIFY(!IcmpMatch::datagramReply(bytes(reply), 7, Id, Seq));
        const std::string request = IcmpMatch::echoRequest(Id, Seq, std::string(32, '0'));
        // A request (type 8) is not a reply, even with our identifier and sequence.
        QVERIFY(!IcmpMatch::datagramReply(bytes(request), request.size(), Id, Seq));
        // The first 8 bytes of a request are what a datagram socket hands over as an error
        // report's quote: the echo header alone.
        QVERIFY(IcmpMatch::datagramError(bytes(request), 8, Id, Seq));
        QVERIFY(!IcmpMatch::datagramError(bytes(request), 8, Id, Seq - 1));
        QVERIFY(!IcmpMatch::datagramError(bytes(reply), reply.size(), Id, Seq));
    }

    // The request as it goes out: type 8, our identifier and sequence, the
    // payload, and a checksum over it all that the receiver verifies.
    void requestLayout()
    {
        // 8 header bytes plus 32 payload bytes make 40; identifier 0x1234 and sequence 0x0102 are
        // big-endian, so byte 4 holds 0x12 and byte 7 holds 0x02.
        const std::string m = IcmpMatch::echoRequest(0x1234, 0x0102, std::string(32, '0'));
        QCOMPARE(m.size(), size_t(40));
        QCOMPARE(uint8_t(m[0]), uint8_t(8));
        QCOMPARE(uint8_t(m[4]), uint8_t(0x12));
        QCOMPARE(uint8_t(m[7]), uint8_t(0x02));
        QCOMPARE(m.substr(8), std::string(32, '0'));
        // A checksum recomputed over a message whose checksum field is already filled in comes to
        // 0.
        QCOMPARE(IcmpMatch::checksum(reinterpret_cast<const uint8_t *>(m.data()), m.size()), uint16_t(0));
        // The 11-byte request checks the padding of an odd trailing byte.
        const std::string odd = IcmpMatch::echoRequest(1, 1, "abc");
        QCOMPARE(IcmpMatch::checksum(reinterpret_cast<const uint8_t *>(odd.data()), odd.size()), uint16_t(0));
    }
};

QTEST_GUILESS_MAIN(TestIcmpMatch)
#include "test_icmp_match.moc"
