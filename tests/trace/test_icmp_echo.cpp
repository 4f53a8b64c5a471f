// The ICMP echo layer on real sockets, each kind that can be opened: the
// datagram socket where net.ipv4.ping_group_range admits us, the raw socket
// otherwise. Runs alone in a network namespace of its own (tracelab.py
// isolated), where it sets the group range, a silent neighbour and its own
// answers: stale replies, other programs' replies and reports on other
// requests put in front of a request must not be taken for its answer.
#include "icmpforger.h"
#include "icmppackets.h"

#include "platform/icmp/icmpecho.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>

using namespace IcmpPackets;

Q_DECLARE_METATYPE(IcmpEcho::Kind)

namespace {

const uint32_t Loopback = ip(127, 0, 0, 1);
// A neighbour that takes every packet and never answers.
const uint32_t Silent = ip(10, 9, 0, 2);
const std::string Data(32, '0');

bool run(const QStringList &command)
{
    QProcess p;
    p.start(command.first(), command.mid(1));
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool setPingGroups(const char *range)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    return file.open(QIODevice::WriteOnly) && file.write(range) > 0;
}

std::unique_ptr<IcmpEcho> openKind(IcmpEcho::Kind kind)
{
    // The datagram socket needs our group in the range; the raw one does not.
    setPingGroups(kind == IcmpEcho::Kind::Datagram ? "0 0" : "1 0");
    return IcmpEcho::open(kind);
}

// What a scenario puts in front of the request, given the identifier and
// sequence the request will carry.
using Forge = std::function<std::vector<std::string>(uint16_t id, uint16_t seq)>;

} // namespace

class TestIcmpEcho final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("TNM_ICMP_ISOLATED") != QLatin1String("1"))
            QSKIP("needs a network namespace of its own: run through tests/trace/tracelab.py isolated");
        QVERIFY(run({"ip", "link", "set", "lo", "up"}));
        QVERIFY(run({"ip", "link", "add", "v0", "type", "veth", "peer", "name", "v1"}));
        QVERIFY(run({"ip", "addr", "add", "10.9.0.1/24", "dev", "v0"}));
        QVERIFY(run({"ip", "link", "set", "v0", "up"}));
        QVERIFY(run({"ip", "link", "set", "v1", "up"}));
        QVERIFY(run({"ip", "neigh", "add", "10.9.0.2", "lladdr", "02:00:00:00:00:99", "dev", "v0", "nud",
                     "permanent"}));
    }

    // The system's choice: the datagram socket where the group range
    // admits us, the raw socket where it does not.
    void openPrefersTheDatagramSocket()
    {
        QVERIFY(setPingGroups("0 0"));
        auto echo = IcmpEcho::open();
        QVERIFY(echo);
        QCOMPARE(echo->kind(), IcmpEcho::Kind::Datagram);
        QVERIFY(setPingGroups("1 0"));
        QVERIFY(!IcmpEcho::open(IcmpEcho::Kind::Datagram));
        echo = IcmpEcho::open();
        if (!echo)
            QSKIP("no raw socket either (not root, no cap_net_raw)");
        QCOMPARE(echo->kind(), IcmpEcho::Kind::Raw);
    }

    void answers_data()
    {
        QTest::addColumn<IcmpEcho::Kind>("kind");
        QTest::addColumn<Forge>("forge");
        QTest::addColumn<bool>("answered");
        const uint32_t other = ip(10, 9, 0, 3);
        const std::vector<std::pair<const char *, std::pair<Forge, bool>>> cases = {
            {"echo reply", {[](uint16_t id, uint16_t seq) { return std::vector{echoReply(id, seq)}; }, true}},
            {"time exceeded",
             {[](uint16_t id, uint16_t seq) { return std::vector{errorReport(11, Loopback, Silent, id, seq)}; },
              true}},
            {"stale reply, then nothing",
             {[](uint16_t id, uint16_t seq) { return std::vector{echoReply(id, uint16_t(seq - 1))}; }, false}},
            {"another program's reply",
             {[](uint16_t id, uint16_t seq) { return std::vector{echoReply(uint16_t(id ^ 0x8000), seq)}; }, false}},
            {"report on an earlier request",
             {[](uint16_t id, uint16_t seq) {
                  return std::vector{errorReport(11, Loopback, Silent, id, uint16_t(seq - 1))};
              },
              false}},
            // The late report leaves an error pending on the socket, which
            // must not cost the next request its sending.
            {"late report on the previous request, then our reply",
             {[](uint16_t id, uint16_t seq) {
                  return std::vector{errorReport(3, Loopback, Silent, id, uint16_t(seq - 1)), echoReply(id, seq)};
              },
              true}},
            {"report on a request elsewhere",
             {[other](uint16_t id, uint16_t seq) { return std::vector{errorReport(11, Loopback, other, id, seq)}; },
              false}},
            {"strangers first, then ours",
             {[other](uint16_t id, uint16_t seq) {
                  return std::vector{echoReply(id, uint16_t(seq + 5)), errorReport(3, Loopback, other, id, seq),
                                     echoReply(uint16_t(id + 1), seq), errorReport(11, Loopback, Silent, id, seq)};
              },
              true}},
        };
        for (IcmpEcho::Kind kind : {IcmpEcho::Kind::Datagram, IcmpEcho::Kind::Raw}) {
            const char *prefix = kind == IcmpEcho::Kind::Datagram ? "datagram" : "raw";
            for (const auto &[name, c] : cases)
                QTest::addRow("%s: %s", prefix, name) << kind << c.first << c.second;
        }
    }

    // The request goes to a neighbour that never answers; what the test
    // put in the socket's way beforehand is all it can get.
    void answers()
    {
        QFETCH(IcmpEcho::Kind, kind);
        QFETCH(Forge, forge);
        QFETCH(bool, answered);
        auto echo = openKind(kind);
        if (!echo)
            QSKIP("this kind of ICMP socket cannot be opened here");
        IcmpForger forger;
        if (!forger.ok())
            QSKIP("no raw socket to forge answers with");
        for (const std::string &message : forge(echo->identifier(), echo->nextSequence()))
            QVERIFY(forger.send(message));
        QElapsedTimer clock;
        clock.start();
        const IcmpEcho::Reply reply = echo->echo(Silent, 64, Data, 400);
        QCOMPARE(reply.answered, answered);
        if (answered) {
            QCOMPARE(reply.from, Loopback);
            QVERIFY2(clock.elapsed() < 400, qPrintable(QString::number(clock.elapsed())));
        } else {
            QVERIFY2(clock.elapsed() >= 390, qPrintable(QString::number(clock.elapsed())));
        }
    }

    void realAnswers_data()
    {
        QTest::addColumn<IcmpEcho::Kind>("kind");
        QTest::newRow("datagram") << IcmpEcho::Kind::Datagram;
        QTest::newRow("raw") << IcmpEcho::Kind::Raw;
    }

    // Loopback answers every request, each with its own sequence; a
    // destination without a route has no answer and costs no wait.
    void realAnswers()
    {
        QFETCH(IcmpEcho::Kind, kind);
        auto echo = openKind(kind);
        if (!echo)
            QSKIP("this kind of ICMP socket cannot be opened here");
        for (int ttl = 1; ttl <= 3; ++ttl) {
            const uint16_t sequence = echo->nextSequence();
            const IcmpEcho::Reply reply = echo->echo(Loopback, ttl, Data, 3000);
            QVERIFY(reply.answered);
            QCOMPARE(reply.from, Loopback);
            QVERIFY(reply.roundTripMs < 1000);
            QCOMPARE(echo->nextSequence(), uint16_t(sequence + 1));
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!echo->echo(ip(10, 77, 0, 1), 5, Data, 3000).answered);
        QVERIFY(clock.elapsed() < 1000);
    }

    // Two objects of one process never share an identifier, so neither
    // takes the other's answers.
    void twoObjectsTwoIdentifiers_data() { realAnswers_data(); }
    void twoObjectsTwoIdentifiers()
    {
        QFETCH(IcmpEcho::Kind, kind);
        auto first = openKind(kind);
        auto second = openKind(kind);
        if (!first || !second)
            QSKIP("this kind of ICMP socket cannot be opened here");
        QVERIFY(first->identifier() != second->identifier());
    }
};

QTEST_GUILESS_MAIN(TestIcmpEcho)
#include "test_icmp_echo.moc"
