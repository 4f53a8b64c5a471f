// Neighbour discovery against the simulated devices: the neighbour columns
// each managed device must give (CDP cells with several neighbours, an
// unknown ifIndex, an IPv6 neighbour, next hops of routers and layer-3
// switches, the ARP sweep, the facing ports the neighbours report), the
// ARP candidates, the bridge communities on the wire, a non-Cisco device
// without CDP, a device that stops answering, and results of an older
// connection that never reach a newer one.
#include "support/labdevices.h"
#include "support/udprelay.h"

#include "connect/connectaction.h"
#include "connect/connectionevents.h"
#include "core/session.h"
#include "discovery/neighboursearch.h"
#include "discovery/neighbourstate.h"
#include "discovery/neighbourtiming.h"
#include "snmp/connection.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace {

const QStringList Communities{QStringLiteral("public"), QStringLiteral("n2nd")};
// The relay of the tests that watch the wire or stop the answers.
const char *const RelayAddress = "127.0.0.88";

// A Connect as the dialog makes it, waited for until the table is filled.
std::shared_ptr<Connection> connectTo(const QString &address, const QStringList &communities = Communities)
{
    ConnectRequest request;
    request.address = address;
    request.communities = communities;
    request.showNeighbours = true;
    if (ConnectAction::begin(request) != ConnectCheck::Ready)
        return {};
    if (ConnectAction::launch(ConnectAction::parseAddress(address), communities) != ConnectOutcome::Started)
        return {};
    if (!QTest::qWaitFor([] { return session().ifTableFilled || session().snmpErr != 0; }, 30000))
        return {};
    return session().ifTableFilled ? session().connection.get() : nullptr;
}

// The ends of one search, as its notices report them.
struct SearchRun
{
    bool searchEnded = false;
    bool allEnded = false;
    bool publishedAtEnd = false;
    IfTableColumns tableAtSearchEnd;
};

std::shared_ptr<SearchRun> startSearch(const std::shared_ptr<Connection> &connection)
{
    auto run = std::make_shared<SearchRun>();
    NeighbourSearch::start(
        connection,
        [run](const std::shared_ptr<Connection> &c) {
            run->searchEnded = true;
            run->publishedAtEnd = NeighbourSearch::publish(c);
            run->tableAtSearchEnd = session().ifTable;
        },
        [run](const std::shared_ptr<Connection> &) { run->allEnded = true; });
    return run;
}

bool searchAll(const std::shared_ptr<SearchRun> &run)
{
    return QTest::qWaitFor([&] { return run->allEnded; }, 60000);
}

QJsonArray sessionRows()
{
    const Session &s = session();
    QJsonArray rows;
    for (int r = 0; r < s.ifCount; ++r) {
        QJsonArray cells;
        for (const auto &column : s.ifTable)
            cells.append(column.at(size_t(r)));
        rows.append(QJsonObject{{"ifIndex", s.ifIndexList.at(size_t(r))}, {"cells", cells}});
    }
    return rows;
}

QString cell(int ifIndex, int column)
{
    const Session &s = session();
    for (int r = 0; r < s.ifCount; ++r) {
        if (s.ifIndexList[size_t(r)] == ifIndex)
            return s.ifTable[size_t(column)][size_t(r)];
    }
    return QStringLiteral("(no row)");
}

} // namespace

class TestDiscovery final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CTarget::setDefaultTimeout(30); }

    // Short waits for every test; a test may shorten them further.
    void init()
    {
        NeighbourTiming timing;
        timing.vlanPauseMs = 100;
        timing.routerPauseMs = 100;
        timing.arpWaitMs = 2500;
        NeighbourTiming::setDefaults(timing);
    }

    void managedDevices_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QList<int>>("claimed");
        // CDP claims its rows (not the unknown ifIndex 5); the VLAN step the
        // port of the WAN router; the sweep two ports and ifIndex 5, behind
        // which a responder was learnt but which has no row to write.
        QTest::newRow("ios layer-3 switch") << "nbr-l3" << Lab::NbrL3 << QList<int>{1, 2, 3, 4, 5, 6, 9};
        // CDP's port keeps its values; each other port its first route.
        QTest::newRow("router") << "nbr-router" << Lab::NbrRouter << QList<int>{1, 2, 4, 5, 6};
        QTest::newRow("layer-2 switch") << "nbr-l2" << Lab::NbrL2 << QList<int>{1, 2};
        QTest::newRow("huawei switch") << "nbr-huawei" << Lab::NbrHuawei << QList<int>{6, 8};
    }
    void managedDevices()
    {
        QFETCH(QString, device);
        QFETCH(QString, address);
        QFETCH(QList<int>, claimed);
        const std::shared_ptr<Connection> connection = connectTo(address);
        QVERIFY(connection);
        const auto run = startSearch(connection);
        QVERIFY(searchAll(run));
        QVERIFY(run->publishedAtEnd);

        const QJsonArray rows = sessionRows();
        const QJsonArray want = Lab::expected(device).value("rows").toArray();
        QCOMPARE(rows.size(), want.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rows[r].toObject(), want[r].toObject());
        const std::vector<int> taken = connection->neighbours->claimedIfIndexes();
        QCOMPARE(std::set<int>(taken.begin(), taken.end()), std::set<int>(claimed.begin(), claimed.end()));
    }

    // Every ARP row is a candidate, own addresses included (they are only
    // not probed), with the VLAN of the interface it was learnt on.
    void arpCandidates()
    {
        const std::shared_ptr<Connection> connection = connectTo(Lab::NbrL3);
        QVERIFY(connection);
        const auto run = startSearch(connection);
        QVERIFY(searchAll(run));
        QStringList seen;
        for (const ArpCandidate &candidate : connection->neighbours->arpCandidates())
            seen << candidate.address + QLatin1Char('/') + candidate.vlan + QLatin1Char('/')
                        + QString::number(candidate.mac.size());
        QCOMPARE(seen, (QStringList{"127.0.0.74/10/6", "127.0.70.1/10/6", "127.0.0.72/20/6", "127.0.0.73/20/6",
                                    "127.0.0.75/20/6", "127.0.0.76/20/6", "127.0.0.89/20/6", "127.0.70.65/20/6"}));
        // The next hop reached through two VLAN routes was handled once, the
        // one missing from the ARP table too; the one behind the routed port
        // (VLAN 0) not at all.
        QCOMPARE(connection->neighbours->nextHops(), (QStringList{"127.0.0.74", "127.0.0.86"}));
    }

    // The bridge walks on the managed device: community@VLAN on a Cisco
    // switch, the plain community on a Huawei switch.
    void bridgeCommunitiesOnTheWire_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QStringList>("communities");
        QTest::newRow("cisco") << Lab::NbrL3 << QStringList{"public", "public@10", "public@20"};
        QTest::newRow("huawei") << Lab::NbrHuawei << QStringList{"public"};
    }
    void bridgeCommunitiesOnTheWire()
    {
        QFETCH(QString, agent);
        QFETCH(QStringList, communities);
        UdpRelay relay(QHostAddress(RelayAddress), 161, QHostAddress(agent), 161);
        QVERIFY(relay.startAndWait());
        const std::shared_ptr<Connection> connection = connectTo(RelayAddress);
        QVERIFY(connection);
        const auto run = startSearch(connection);
        QVERIFY(searchAll(run));
        std::set<QString> seen;
        for (const UdpRelay::Request &request : relay.requests())
            seen.insert(QString::fromLatin1(request.community));
        QCOMPARE(seen, std::set<QString>(communities.begin(), communities.end()));
    }

    // Without CDP (the device taken for another vendor's) the router's CDP
    // port is free, and its first route gives it a neighbour.
    void nonCiscoDeviceHasNoCdpStep()
    {
        const std::shared_ptr<Connection> connection = connectTo(Lab::NbrRouter);
        QVERIFY(connection);
        connection->devVendor = QStringLiteral("General");
        const auto run = startSearch(connection);
        QVERIFY(searchAll(run));
        QCOMPARE(cell(4, IfColumn::NeighbourIp), QStringLiteral("127.0.0.76"));
        QCOMPARE(cell(4, IfColumn::NeighbourId), QStringLiteral("nbr-acc-76"));
        QCOMPARE(cell(1, IfColumn::NeighbourIp), QStringLiteral("127.0.0.75"));
    }

    // A neighbour that answers only the second community is written after
    // the search has ended; the late cells reach the session's table, but
    // not a table that replaced it.
    void lateNeighbourDataReachesTheShownTable()
    {
        NeighbourTiming timing = NeighbourTiming::defaults();
        timing.routerPauseMs = 0;
        NeighbourTiming::setDefaults(timing);
        std::shared_ptr<Connection> connection = connectTo(Lab::NbrRouter);
        QVERIFY(connection);
        auto run = startSearch(connection);
        QVERIFY(QTest::qWaitFor([&] { return run->searchEnded; }, 30000));
        QVERIFY(!run->allEnded);
        QCOMPARE(cell(5, IfColumn::NeighbourIp), QStringLiteral("127.0.0.77"));
        QVERIFY(searchAll(run));
        QCOMPARE(cell(5, IfColumn::NeighbourId), QStringLiteral("nbr-twin-77"));
        QCOMPARE(cell(5, IfColumn::NeighbourPort), QStringLiteral("GigabitEthernet0/0/2"));

        // The same, with another table (a workbook, say) opened meanwhile.
        connection = connectTo(Lab::NbrRouter);
        QVERIFY(connection);
        run = startSearch(connection);
        QVERIFY(QTest::qWaitFor([&] { return run->searchEnded; }, 30000));
        const IfTableColumns other = emptyIfTable(3);
        session().ifTable = other;
        QVERIFY(searchAll(run));
        QCOMPARE(session().ifTable, other);
    }

    // A newer Connect takes over: the older search's table is never
    // published and its late cells never land.
    void olderConnectionNeverLands()
    {
        const std::shared_ptr<Connection> older = connectTo(Lab::NbrRouter);
        QVERIFY(older);
        const auto run = startSearch(older);
        const std::shared_ptr<Connection> newer = connectTo(Lab::NbrL2);
        QVERIFY(newer);
        QVERIFY(searchAll(run));
        QVERIFY(run->searchEnded);
        QVERIFY(!run->publishedAtEnd);
        QCOMPARE(session().devSysName, QStringLiteral("nbr-floor-72"));
        QCOMPARE(session().ifCount, 5);
        for (int column : {IfColumn::NeighbourId, IfColumn::NeighbourIp, IfColumn::NeighbourPort})
            for (const QString &text : session().ifTable[size_t(column)])
                QVERIFY2(text.isEmpty(), qPrintable(text));
        // The older search did find its neighbours, in its own table.
        QCOMPARE(older->neighbours->cell(0, IfColumn::NeighbourIp), QStringLiteral("127.0.0.75"));
    }

    // A device that stops answering in the middle of the search: every
    // walk ends at its first unanswered request and the search ends.
    void deviceThatFallsSilent_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<int>("answers");
        QTest::newRow("router, in the route walks") << Lab::NbrRouter << 12;
        QTest::newRow("switch, late in its walks") << Lab::NbrL3 << 57;
    }
    void deviceThatFallsSilent()
    {
        QFETCH(QString, agent);
        QFETCH(int, answers);
        UdpRelay relay(QHostAddress(RelayAddress), 161, QHostAddress(agent), 161);
        QVERIFY(relay.startAndWait());
        const std::shared_ptr<Connection> connection = connectTo(RelayAddress);
        QVERIFY(connection);
        relay.clearRequests();
        relay.setForwardLimit(answers);
        QElapsedTimer clock;
        clock.start();
        const auto run = startSearch(connection);
        QVERIFY(searchAll(run));
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(run->publishedAtEnd);
    }
};

QTEST_MAIN(TestDiscovery)
#include "test_discovery.moc"
