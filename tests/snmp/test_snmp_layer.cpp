// The SNMP layer against simulated devices: GET and GETNEXT statuses in
// both versions, where walks stop, a device that stops answering, many
// workers at once; walks that read ahead and the GETBULK road, which must
// give exactly what the plain walk gives, within their bounds.
#include "support/labdevices.h"
#include "support/udprelay.h"

#include "snmp/deviceoids.h"
#include "snmp/snmp.h"
#include "snmp/snmpengine.h"
#include "snmp/columnwalk.h"
#include "snmp/snmpwalk.h"

#include <QTest>

#include <set>
#include <thread>

static CTarget targetFor(const char *address, snmp_version version = version1,
                         const char *community = "public", uint16_t port = 161)
{
    CTarget target;
    UdpAddress peer{std::string(address)};
    peer.set_port(port);
    target.set_address(peer);
    target.set_version(version);
    target.set_retry(1);
    target.set_readcommunity(community);
    target.set_writecommunity(community);
    return target;
}

// The product's timing: a loaded simulator may take longer than the short
// time-out of the other cases.
static CTarget patientTarget(const char *address)
{
    CTarget target = targetFor(address);
    target.set_timeout(100);
    target.set_retry(3);
    return target;
}

static std::vector<std::string> walkValues(Snmp &snmp, const CTarget &target, const char *start,
                                           int *status = nullptr)
{
    std::vector<std::string> values;
    const int s = walkSubtree(snmp, target, Oid(start), [&values](const Vb &vb) {
        values.push_back(vb.get_printable_value());
        return true;
    });
    if (status)
        *status = s;
    return values;
}

Q_DECLARE_METATYPE(std::vector<Oid>)

struct Walked
{
    std::vector<std::string> oids;
    std::vector<std::string> values;
    int status = -1;
    friend bool operator==(const Walked &, const Walked &) = default;
};

// A walk of start by walkSubtree (road none) or by walkColumn on a road.
static Walked walkOf(const CTarget &target, const char *start, const WalkRoad *road,
                     size_t stopAfter = size_t(-1))
{
    int status = -1;
    Snmp snmp(status);
    Walked walked;
    auto row = [&walked, stopAfter](const Vb &vb) {
        walked.oids.push_back(vb.oid().get_printable());
        walked.values.push_back(vb.get_printable_value());
        return walked.oids.size() < stopAfter;
    };
    walked.status = road ? walkColumn(snmp, target, Oid(start), *road, row)
                         : walkSubtree(snmp, target, Oid(start), row);
    return walked;
}

// What getNextEach hands over from starts on road: OID and value of each
// answer, then the status.
static std::vector<std::string> readEach(const CTarget &target, const std::vector<Oid> &starts,
                                         const WalkRoad &road)
{
    int status = -1;
    Snmp snmp(status);
    std::vector<std::string> answers;
    status = getNextEach(snmp, target, starts, road, [&answers](size_t index, const Vb &vb) {
        answers.push_back(std::to_string(index) + " " + vb.oid().get_printable() + " " + vb.get_printable_value());
        return true;
    });
    answers.push_back("status " + std::to_string(status));
    return answers;
}

static std::vector<Oid> startsOf(const char *column, std::initializer_list<uint32_t> indexes)
{
    std::vector<Oid> starts{Oid(column)};
    for (uint32_t index : indexes) {
        std::vector<uint32_t> ids = Oid(column).ids();
        ids.push_back(index);
        starts.emplace_back(ids);
    }
    return starts;
}

class TestSnmpLayer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CTarget::setDefaultTimeout(30); }

    void getInBothVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("v1") << int(version1);
        QTest::newRow("v2c") << int(version2c);
    }
    void getInBothVersions()
    {
        QFETCH(int, version);
        int status = -1;
        Snmp snmp(status);
        QCOMPARE(status, 0);
        const CTarget target = targetFor(Lab::IosL3, snmp_version(version));
        QCOMPARE(getText(snmp, target, Oid(DeviceOid::SysName), &status), std::string("tx-core-01"));
        QCOMPARE(status, 0);

        // A missing object fails in both versions: v1 answers noSuchName,
        // v2c an exception value that the layer turns into the same status.
        const std::string missing =
            getText(snmp, targetFor(Lab::Router, snmp_version(version)),
                    Oid(DeviceOid::Dot1dBaseBridgeAddress), &status);
        QCOMPARE(status, int(SNMP_ERROR_NO_SUCH_NAME));
        QCOMPARE(missing, std::string());
    }

    void failedRequestLeavesPduAlone()
    {
        int status = -1;
        Snmp snmp(status);
        Pdu pdu;
        preparePdu(pdu, Oid(DeviceOid::IfIndex));
        QCOMPARE(snmp.get_next(pdu, targetFor(Lab::IosL3, version1, "wrong")), int(SNMP_CLASS_TIMEOUT));
        Vb vb;
        QVERIFY(pdu.get_vb(vb, 0));
        QCOMPARE(vb.oid(), Oid(DeviceOid::IfIndex));
    }

    void walkBounds()
    {
        int status = -1;
        Snmp snmp(status);
        SnmpEngine &engine = SnmpEngine::instance();

        // An empty table costs exactly one GETNEXT.
        long before = engine.requestsSent();
        QVERIFY(walkValues(snmp, targetFor(Lab::Empty), DeviceOid::IfIndex).empty());
        QCOMPARE(engine.requestsSent() - before, 1L);

        // The walk stops at the first instance of the next column, the
        // immediate lexical successor of its last row.
        before = engine.requestsSent();
        const auto indexes = walkValues(snmp, targetFor(Lab::IosL3), DeviceOid::IfIndex);
        QCOMPARE(int(indexes.size()), 13);
        QCOMPARE(indexes.front(), std::string("1"));
        QCOMPARE(engine.requestsSent() - before, 14L);

        // v2c: the end of the agent's view (endOfMibView) ends a walk too.
        const auto tail = walkValues(snmp, targetFor(Lab::IosL3, version2c), "1.3.6.1.6.3.999", &status);
        QVERIFY(tail.empty());
    }

    void v2cRequestsCarryVersionAndCommunity()
    {
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::IosL3), 161);
        QVERIFY(relay.startAndWait());
        int status = -1;
        Snmp snmp(status);
        const CTarget target = targetFor("127.0.0.51", version2c, "public");
        QCOMPARE(int(walkValues(snmp, target, DeviceOid::IfIndex).size()), 13);
        QCOMPARE(getText(snmp, target, Oid(DeviceOid::SysName)), std::string("tx-core-01"));
        const auto requests = relay.requests();
        QCOMPARE(int(requests.size()), 15);
        for (const auto &request : requests) {
            QCOMPARE(request.version, 1); // SNMPv2c on the wire
            QCOMPARE(request.community, QByteArray("public"));
        }
    }

    void walkEndsWhenDeviceStopsAnswering()
    {
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::IosL3), 161);
        QVERIFY(relay.startAndWait());
        relay.setForwardLimit(5);
        int status = -1;
        Snmp snmp(status);
        const auto rows = walkValues(snmp, targetFor("127.0.0.51"), DeviceOid::IfIndex, &status);
        QCOMPARE(status, int(SNMP_CLASS_TIMEOUT));
        QCOMPARE(int(rows.size()), 5);
    }

    void pipelinedGetNextsAnswerInOrder()
    {
        // Starts before each of the 1200 ifName entries: the answers come
        // back in the order of the starts, equal to a plain walk.
        int status = -1;
        Snmp snmp(status);
        const CTarget target = patientTarget(Lab::Big);
        const Oid column(DeviceOid::IfName);
        std::vector<Oid> starts{column};
        std::vector<std::string> walked;
        walkSubtree(snmp, target, column, [&](const Vb &vb) {
            walked.push_back(vb.get_printable_value());
            starts.push_back(vb.oid());
            return true;
        });
        starts.pop_back();
        std::vector<std::string> pipelined;
        QCOMPARE(getNextEach(snmp, target, starts, 8,
                             [&](size_t index, const Vb &vb) {
                                 if (index != pipelined.size())
                                     return false;
                                 pipelined.push_back(vb.get_printable_value());
                                 return true;
                             }),
                 int(SNMP_CLASS_SUCCESS));
        QCOMPARE(int(walked.size()), 1200);
        QCOMPARE(pipelined, walked);

        // The callback can stop early.
        int calls = 0;
        QCOMPARE(getNextEach(snmp, target, starts, 8, [&](size_t, const Vb &) { return ++calls < 3; }),
                 int(SNMP_CLASS_SUCCESS));
        QCOMPARE(calls, 3);
    }

    void pipelineEndsAtTheFirstFailure()
    {
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::IosL3), 161);
        QVERIFY(relay.startAndWait());
        relay.setForwardLimit(5);
        int status = -1;
        Snmp snmp(status);
        const std::vector<Oid> starts(12, Oid(DeviceOid::IfIndex));
        std::vector<size_t> answered;
        status = getNextEach(snmp, targetFor("127.0.0.51"), starts, 4, [&](size_t index, const Vb &) {
            answered.push_back(index);
            return true;
        });
        QCOMPARE(status, int(SNMP_CLASS_TIMEOUT));
        QCOMPARE(answered, (std::vector<size_t>{0, 1, 2, 3, 4}));
        // Never more than the window in flight: 5 answered, then at most 4
        // unanswered requests, each sent again once by the retry.
        QVERIFY(relay.requests().size() <= 5 + 4 * 2);
    }

    // Reading ahead and GETBULK change the requests, never the rows: each
    // road gives the plain walk's rows, end and status, on sparse, gappy,
    // dense, multi-part and empty indexes and at the end of the agent's view.
    void fastWalksGiveThePlainRows_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("bulk");
        const struct {
            const char *name, *device, *column;
        } walks[] = {
            {"sparse ifIndex", Lab::IosL3, DeviceOid::IfIndex},
            {"gappy ifName", Lab::Gappy, DeviceOid::IfName},
            {"ifAlias up to the end of the view", Lab::Gappy, DeviceOid::IfAlias},
            {"address-indexed", Lab::Router, DeviceOid::IpAdEntIfIndex},
            {"dense 1200 rows", Lab::Big, DeviceOid::IfIndex},
            {"no rows", Lab::Empty, DeviceOid::IfIndex},
            {"past the end", Lab::IosL3, "1.3.6.1.6.3.999"},
        };
        for (const auto &walk : walks) {
            QTest::addRow("%s, v1", walk.name) << walk.device << walk.column << int(version1) << false;
            QTest::addRow("%s, v2c", walk.name) << walk.device << walk.column << int(version2c) << false;
            QTest::addRow("%s, v2c bulk", walk.name) << walk.device << walk.column << int(version2c) << true;
        }
    }
    void fastWalksGiveThePlainRows()
    {
        QFETCH(QString, device);
        QFETCH(QString, column);
        QFETCH(int, version);
        QFETCH(bool, bulk);
        CTarget target = patientTarget(qPrintable(device));
        target.set_version(snmp_version(version));
        const QByteArray start = column.toLatin1();
        const Walked plain = walkOf(target, start, nullptr);
        SnmpEngine &engine = SnmpEngine::instance();
        const long before = engine.requestsSent();
        const WalkRoad road = bulk ? WalkRoad::bulk() : WalkRoad();
        const Walked fast = walkOf(target, start, &road);
        const long requests = engine.requestsSent() - before;
        QCOMPARE(fast.oids, plain.oids);
        QCOMPARE(fast.values, plain.values);
        QCOMPARE(fast.status, plain.status);
        const long rows = long(plain.oids.size());
        const QByteArray count = QByteArray::number(int(requests));
        if (road.bulkFor(target)) {
            // 25 rows a request, one more to see the end, and what was read
            // ahead past it.
            QVERIFY2(requests <= rows / 25 + 2 + ColumnWalk::MaxBulkAhead, count);
        } else if (rows >= 1000) {
            // A dense column costs at most one request in 16 more.
            QVERIFY2(requests >= rows + 1 && requests <= rows + 1 + rows / 16, count);
        } else {
            // Irregular indexes: a missed guess costs its request, and the
            // guessing stops until the steps are regular again.
            QVERIFY2(requests >= rows + 1 && requests <= 2 * (rows + 1), count);
        }
    }

    void readAheadStaysWithinItsBounds()
    {
        // The 1200 ifIndex rows read ahead: never more than the engine's
        // bound unanswered at the agent, and a walk stopped early leaves
        // nothing queued behind it.
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::Big), 161);
        QVERIFY(relay.startAndWait());
        CTarget target = patientTarget("127.0.0.51");
        const WalkRoad seed;
        QCOMPARE(int(walkOf(target, DeviceOid::IfIndex, &seed).oids.size()), 1200);
        QVERIFY(relay.maxOutstanding() <= SnmpEngine::MaxInFlightPerAgent);
        QVERIFY2(relay.maxOutstanding() > 2, "the walk never read ahead");

        relay.clearRequests();
        QCOMPARE(int(walkOf(target, DeviceOid::IfIndex, &seed, 40).oids.size()), 40);
        QTest::qWait(300);
        QVERIFY(relay.requests().size() <= 40 + size_t(ColumnWalk::MaxAhead) + 1);
    }

    void fastWalkEndsAtTheFirstFailure_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("seed") << false;
        QTest::newRow("bulk") << true;
    }
    void fastWalkEndsAtTheFirstFailure()
    {
        QFETCH(bool, bulk);
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::Big), 161);
        QVERIFY(relay.startAndWait());
        relay.setForwardLimit(30);
        const WalkRoad road = bulk ? WalkRoad::bulk() : WalkRoad();
        const Walked walked = walkOf(targetFor("127.0.0.51", version2c), DeviceOid::IfIndex, &road);
        QCOMPARE(walked.status, int(SNMP_CLASS_TIMEOUT));
        // What was read is the start of the column, without a gap.
        QVERIFY(!walked.oids.empty());
        for (size_t i = 0; i < walked.oids.size(); ++i)
            QCOMPARE(walked.values[i], std::to_string(i + 1));
    }

    void bulkRoadOnlyOverV2c_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("getBulks");
        QTest::newRow("v1 keeps GETNEXT") << int(version1) << 0;
        QTest::newRow("v2c sends GETBULK") << int(version2c) << 1;
    }
    void bulkRoadOnlyOverV2c()
    {
        QFETCH(int, version);
        QFETCH(int, getBulks);
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::IosL3), 161);
        QVERIFY(relay.startAndWait());
        const WalkRoad road = WalkRoad::bulk();
        QCOMPARE(int(walkOf(targetFor("127.0.0.51", snmp_version(version)), DeviceOid::IfIndex, &road).oids.size()),
                 13);
        int bulks = 0;
        for (const auto &request : relay.requests()) {
            if (request.pduType == UdpRelay::GetBulk) {
                ++bulks;
                QCOMPARE(request.errorStatus, qint64(0));  // non-repeaters
                QCOMPARE(request.errorIndex, qint64(25)); // max-repetitions
            } else {
                QCOMPARE(request.pduType, 0xA1);
            }
        }
        QCOMPARE(bulks, getBulks);
    }

    // An agent whose GETBULK is broken still gives the plain walk's rows
    // and answers: tooBig halves the repetitions, an error or silence
    // turns the road back to GETNEXT for every later read.
    void brokenGetBulk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("repetitionsAfter");
        QTest::addColumn<bool>("refused");
        QTest::newRow("tooBig above 6") << int(UdpRelay::BulkAnswer::TooBigOver) << 6 << false;
        QTest::newRow("genErr") << int(UdpRelay::BulkAnswer::GenErr) << 25 << true;
        QTest::newRow("silence") << int(UdpRelay::BulkAnswer::Drop) << 25 << true;
    }
    void brokenGetBulk()
    {
        QFETCH(int, answer);
        QFETCH(int, repetitionsAfter);
        QFETCH(bool, refused);
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::IosL3), 161);
        QVERIFY(relay.startAndWait());
        relay.setBulkAnswer(UdpRelay::BulkAnswer(answer), 6);
        const CTarget target = targetFor("127.0.0.51", version2c);
        const CTarget direct = targetFor(Lab::IosL3, version2c);

        const WalkRoad walkRoad = WalkRoad::bulk();
        const Walked walked = walkOf(target, DeviceOid::IfName, &walkRoad);
        QCOMPARE(walked, walkOf(direct, DeviceOid::IfName, nullptr));
        QCOMPARE(walkRoad.maxRepetitions(), repetitionsAfter);
        QCOMPARE(walkRoad.bulkFor(target), !refused);

        const WalkRoad readRoad = WalkRoad::bulk();
        const auto starts = startsOf(DeviceOid::IfName, {1, 10, 20, 10101, 10102, 10103, 10104, 10105, 10106});
        QCOMPARE(readEach(target, starts, readRoad), readEach(direct, starts, WalkRoad()));
        QCOMPARE(readRoad.bulkFor(target), !refused);
        if (refused) {
            // Once refused, nothing more goes as GETBULK.
            relay.clearRequests();
            QCOMPARE(walkOf(target, DeviceOid::IfName, &walkRoad), walked);
            for (const auto &request : relay.requests())
                QVERIFY(request.pduType != UdpRelay::GetBulk);
        }
    }

    // One GETBULK for a run of starts gives each start the answer of its
    // own GETNEXT: starts inside gaps, repeated, past the column and past
    // the end of the view.
    void bulkReadOfKnownStarts_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<std::vector<Oid>>("starts");
        QTest::newRow("gappy ifName, ifIndex starts") << Lab::Gappy << startsOf(DeviceOid::IfName, {1, 2, 3, 5});
        QTest::newRow("gappy ifAlias to the end of the view")
            << Lab::Gappy << startsOf(DeviceOid::IfAlias, {1, 2, 3, 5, 6});
        QTest::newRow("repeated and past the column")
            << Lab::IosL3 << startsOf(DeviceOid::IfOperStatus, {1, 1, 10, 14001, 14001, 99999});
        std::vector<Oid> falling = startsOf(DeviceOid::IfName, {10101, 10108, 10});
        falling.push_back(Oid(DeviceOid::IfName));
        QTest::newRow("starts that fall back") << Lab::IosL3 << falling;
        std::vector<Oid> dense{Oid(DeviceOid::IfAlias)};
        for (uint32_t i = 1; i < 1200; ++i)
            dense.push_back(Oid(std::string(DeviceOid::IfAlias) + "." + std::to_string(i)));
        QTest::newRow("1200 dense starts") << Lab::Big << dense;
    }
    void bulkReadOfKnownStarts()
    {
        QFETCH(QString, device);
        QFETCH(std::vector<Oid>, starts);
        const CTarget target = targetFor(qPrintable(device), version2c);
        const long before = SnmpEngine::instance().requestsSent();
        const auto bulk = readEach(target, starts, WalkRoad::bulk());
        const long requests = SnmpEngine::instance().requestsSent() - before;
        QCOMPARE(bulk, readEach(target, starts, WalkRoad()));
        QVERIFY2(requests <= long(starts.size()) / 25 + 3 || starts.size() < 25, qPrintable(QString::number(requests)));
    }

    void secondPassStreamsBehindTheFirst()
    {
        // The duplex column of the 1200-port device: its value requests
        // start before the index walk ends, and every answer is the one
        // the passes one after the other give.
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::Big), 161);
        QVERIFY(relay.startAndWait());
        int status = -1;
        Snmp snmp(status);
        const CTarget target = patientTarget("127.0.0.51");
        const Oid index(DeviceOid::Dot3StatsIndex);
        const Oid value(DeviceOid::Dot3StatsDuplexStatus);
        std::vector<std::string> rows, answers;
        status = walkAndFollow(
            snmp, target, index, {value}, WalkRoad(),
            [&rows](const Vb &vb) {
                rows.push_back(vb.get_printable_value());
                return true;
            },
            [&answers](size_t column, size_t k, const Vb &vb) {
                if (column != 0 || k != answers.size())
                    return false;
                answers.push_back(vb.oid().get_printable() + "=" + vb.get_printable_value());
                return true;
            });
        QCOMPARE(status, 0);
        QCOMPARE(int(rows.size()), 1200);
        const auto streamed = relay.requests();

        std::vector<std::string> sequential;
        std::vector<std::vector<uint32_t>> entries;
        walkSubtree(snmp, target, index, [&entries, &index](const Vb &vb) {
            entries.push_back(vb.oid().suffixAfter(index));
            return true;
        });
        getNextEach(snmp, target, startsBefore(value, entries), 8, [&sequential](size_t, const Vb &vb) {
            sequential.push_back(vb.oid().get_printable() + "=" + vb.get_printable_value());
            return true;
        });
        QCOMPARE(answers, sequential);

        size_t lastIndexRequest = 0, firstValueRequest = streamed.size();
        for (size_t i = 0; i < streamed.size(); ++i) {
            const QByteArray &oid = streamed[i].firstOid;
            if (oid == DeviceOid::Dot3StatsIndex || oid.startsWith(QByteArray(DeviceOid::Dot3StatsIndex) + '.'))
                lastIndexRequest = std::max(lastIndexRequest, i);
            else if (oid.startsWith(DeviceOid::Dot3StatsDuplexStatus))
                firstValueRequest = std::min(firstValueRequest, i);
        }
        QVERIFY2(firstValueRequest < lastIndexRequest / 4,
                 qPrintable(QString("first value request %1, last index request %2")
                                .arg(firstValueRequest).arg(lastIndexRequest)));
    }

    void chainedRequestsGoFirst()
    {
        // 64 GETNEXTs queued ahead, then one blocking GET: the GET goes out
        // before most of them, and the agent never has more than the
        // engine's bound unanswered.
        UdpRelay relay(QHostAddress("127.0.0.51"), 161, QHostAddress(Lab::Big), 161);
        QVERIFY(relay.startAndWait());
        int status = -1;
        Snmp snmp(status);
        const CTarget target = patientTarget("127.0.0.51");
        SnmpEngine &engine = SnmpEngine::instance();
        std::atomic<int> answered{0};
        for (int i = 0; i < 64; ++i) {
            Pdu pdu;
            preparePdu(pdu, Oid(std::string(DeviceOid::IfName) + "." + std::to_string(i)));
            engine.submit(snmp.channel(), target, SnmpRequestType::GetNext, pdu,
                          [&answered](int, Pdu &&) { ++answered; });
        }
        QCOMPARE(getText(snmp, target, Oid(DeviceOid::SysName)), std::string("kestrel-big"));
        QTRY_COMPARE_WITH_TIMEOUT(answered.load(), 64, 30000);
        const auto requests = relay.requests();
        QCOMPARE(int(requests.size()), 65);
        size_t get = 0;
        while (get < requests.size() && requests[get].pduType != 0xA0)
            ++get;
        QVERIFY2(get <= size_t(SnmpEngine::MaxInFlightPerAgent) + 4, qPrintable(QString::number(get)));
        QVERIFY(relay.maxOutstanding() <= SnmpEngine::MaxInFlightPerAgent);
    }

    void eightWorkersAtOnce()
    {
        // Eight sessions walk at the same time, as a probe and seven fillers
        // do; each must see exactly its own device's answers.
        const char *devices[] = {Lab::Big,    Lab::IosL3, Lab::Huawei, Lab::Router,
                                 Lab::Layer2, Lab::Big,   Lab::CatOs,  Lab::Gappy};
        std::vector<std::vector<std::string>> sequential, parallel(8);
        for (const char *device : devices) {
            int status = -1;
            Snmp snmp(status);
            sequential.push_back(walkValues(snmp, patientTarget(device), DeviceOid::IfName));
        }
        std::vector<std::thread> workers;
        for (int i = 0; i < 8; ++i) {
            workers.emplace_back([i, &devices, &parallel] {
                int status = -1;
                Snmp snmp(status);
                parallel[size_t(i)] = walkValues(snmp, patientTarget(devices[i]), DeviceOid::IfName);
            });
        }
        for (auto &worker : workers)
            worker.join();
        QCOMPARE(int(sequential[0].size()), 1200);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(parallel[size_t(i)], sequential[size_t(i)]);
    }
};

QTEST_GUILESS_MAIN(TestSnmpLayer)
#include "test_snmp_layer.moc"
