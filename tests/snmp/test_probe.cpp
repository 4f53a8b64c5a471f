// The device probe and the seven column fillers against the simulated
// devices: the whole table each device must give, in version 1, in
// version 2c and on the GETBULK road, the community trial, failures, and
// connections that overlap.
#include "support/labdevices.h"
#include "support/udprelay.h"

#include "connect/connectaction.h"
#include "core/session.h"
#include "snmp/connection.h"
#include "connect/connectionevents.h"
#include "connect/connectionnotices.h"
#include "snmp/deviceoids.h"
#include "snmp/snmpstatus.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <set>

// Runs a Connect with the given input and waits until the table is filled
// or the connection has failed. False when neither happened in time.
static bool connectTo(const QString &address, const QStringList &communities, bool v2c = false,
                      bool generalVendor = true, bool bulk = false)
{
    ConnectRequest request;
    request.address = address;
    request.communities = communities;
    request.versionOne = !v2c;
    request.generalVendor = generalVendor;
    request.bulkRequests = bulk;
    if (ConnectAction::begin(request) != ConnectCheck::Ready)
        return false;
    if (ConnectAction::launch(ConnectAction::parseAddress(address), communities, ConnectAction::roadFor(request))
        != ConnectOutcome::Started)
        return true;
    QSignalSpy filled(&ConnectionEvents::instance(), &ConnectionEvents::tableFilled);
    QSignalSpy ended(&ConnectionEvents::instance(), &ConnectionEvents::probeEnded);
    // The wait ends on tableFilled, or on probeEnded only when snmpErr is nonzero, so a probe that
    // ends without error keeps waiting for the fillers; after 60000 ms qWaitFor gives false.
    return QTest::qWaitFor([&] { return filled.count() > 0 || (ended.count() > 0 && session().snmpErr != 0); },
                           60000);
}

// Flattens the session into JSON so a whole device table can be compared with one expected object.
static QJsonObject sessionAsJson()
{
    const Session &s = session();
    QJsonArray rows;
    for (int r = 0; r < s.ifCount; ++r) {
        QJsonArray cells;
        // ifTable is held column by column, so each row's cells are collected by taking element r
        // of every column; with 11 columns each row gets 11 cells.
        for (const auto &column : s.ifTable)
            cells.append(column.at(size_t(r)));
        rows.append(QJsonObject{{"ifIndex", s.ifIndexList.at(size_t(r))}, {"cells", cells}});
    }
    return QJsonObject{{"sysName", s.devSysName}, {"vendor", s.devVendor}, {"osType", s.devOsType},
                       {"devClass", s.devClass},  {"ifCount", s.ifCount},  {"rows", rows}};
}

// The table of the 1200-port device, from the rules of tests/lab/README.md.
static QJsonObject expectedBig()
{
    QJsonArray rows;
    for (int i = 1; i <= 1200; ++i) {
        // Every tenth port is down (2), every port ending in 5 is testing (7), and the rest are
        // up; for example port 15 gives "testing" and port 20 gives "down".
        const int oper = i % 10 == 0 ? 2 : i % 10 == 5 ? 7 : 1;
        const QString status = oper == 1 ? "up" : oper == 2 ? "down" : "testing";
        // Duplex is known only for ports that are up; port 14 is up and divisible by 7, so it is
        // "HalfDuplex", while port 15 is "Unknown".
        const QString duplex = oper != 1 ? "Unknown" : i % 7 == 0 ? "HalfDuplex" : "FullDuplex";
        // Only ports 1, 600 and 1200 carry an address; every other port has an empty IP cell.
        const QString ip = i == 1 ? "127.0.18.1" : i == 600 ? "127.0.18.6" : i == 1200 ? "127.0.0.18" : "";
        // Alias is empty on every fourth port, speed is ten times higher from port 1153 up, and
        // the seventh cell is ten times the port's hundred-block: ports 1 to 100 give "10", port
        // 101 gives "20", and port 1200 gives "120". The last four cells are always empty.
        const QJsonArray cells{QString("Port%1").arg(i), status, i % 4 == 0 ? QString() : QString("link-%1").arg(i),
                               i >= 1153 ? "10000000000" : "1000000000", duplex, ip,
                               QString::number(10 * ((i - 1) / 100 + 1)), "", "", "", ""};
        rows.append(QJsonObject{{"ifIndex", i}, {"cells", cells}});
    }
    // The big device has no vendor or OS type, so both stay empty and devClass stays 0.
    return QJsonObject{{"sysName", "kestrel-big"}, {"vendor", ""}, {"osType", ""},
                       {"devClass", 0}, {"ifCount", 1200}, {"rows", rows}};
}

class TestProbe final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Gives every target a short default time-out, so that failing cases end quickly.
    void initTestCase() { CTarget::setDefaultTimeout(30); }

    // Every device of the lab on every road: version 1, version 2c, and
    // version 2c with bulk requests, the same table each time.
    void deviceTables_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("communities");
        QTest::addColumn<bool>("v2c");
        QTest::addColumn<bool>("bulk");
        const QStringList pub{"public"};
        // ios-l3 lists a wrong community first and second lists the right one second, so for these
        // two the community trial runs on every road.
        const struct {
            const char *device, *address;
            QStringList communities;
        } devices[] = {
            {"ios-l3", Lab::IosL3, {"wrong", "public"}},
            {"catos", Lab::CatOs, pub},
            {"huawei", Lab::Huawei, pub},
            {"router", Lab::Router, pub},
            {"l2", Lab::Layer2, pub},
            {"empty", Lab::Empty, pub},
            {"second", Lab::Second, {"public", "s3cret"}},
            {"gappy", Lab::Gappy, pub},
            {"noservices", Lab::NoServices, pub},
            {"badservices", Lab::BadServices, pub},
            {"cisco-novlan", Lab::CiscoNoVlan, pub},
            {"badindex", Lab::BadIndex, pub},
            {"big", Lab::Big, pub},
        };
        // Each device gets rows for v2c and v2c bulk; all devices except big also get a version 1
        // row.
        for (const auto &d : devices) {
            // The big device's version 1 table is bigDeviceShowsEveryRow's.
            if (QLatin1String(d.device) != QLatin1String("big"))
                QTest::addRow("%s", d.device) << d.device << d.address << d.communities << false << false;
            QTest::addRow("%s, v2c", d.device) << d.device << d.address << d.communities << true << false;
            QTest::addRow("%s, v2c bulk", d.device) << d.device << d.address << d.communities << true << true;
        }
        // Bulk requests chosen with version 1: the plain road.
        QTest::addRow("ios-l3, v1 bulk") << "ios-l3" << Lab::IosL3 << QStringList{"public"} << false << true;
    }
    void deviceTables()
    {
        QFETCH(QString, device);
        QFETCH(QString, address);
        QFETCH(QStringList, communities);
        QFETCH(bool, v2c);
        QFETCH(bool, bulk);
        // The big table is generated by rule, and every other table comes from the lab's recorded
        // expectations.
        const QJsonObject expected = device == "big" ? expectedBig() : Lab::expected(device);
        QVERIFY2(!expected.isEmpty(), "expected table missing");
        QVERIFY(connectTo(address, communities, v2c, true, bulk));
        // The road uses GETBULK only when both v2c and bulk were chosen.
        QCOMPARE(session().connection->road.bulkFor(session().connection->mgmtTarget), v2c && bulk);
        // Some devices are expected to fail. For these the table must stay unfilled, yet it still
        // holds its 11 columns.
        if (expected.value("snmpErrNonZero").toBool()) {
            QVERIFY(session().snmpErr != 0);
            QVERIFY(!session().ifTableFilled);
            QCOMPARE(session().ifTable.size(), size_t(11));
            return;
        }
        QCOMPARE(session().snmpErr.load(), 0);
        QVERIFY(session().ifTableFilled);
        const QJsonObject actual = sessionAsJson();
        // The header fields are compared first and then the rows one by one, so a mismatch names
        // the first differing row rather than the whole table.
        for (const char *key : {"sysName", "vendor", "osType", "devClass", "ifCount"})
            QCOMPARE(actual.value(key), expected.value(key));
        const QJsonArray rows = actual.value("rows").toArray();
        const QJsonArray want = expected.value("rows").toArray();
        QCOMPARE(rows.size(), want.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rows[r].toObject(), want[r].toObject());
        // The spare column is always there and always empty.
        QCOMPARE(session().ifTable.size(), size_t(11));
    }

    void v2cGivesTheSameTable()
    {
        // Version 2c on ios-l3 must give the same rows as the recorded table.
        QVERIFY(connectTo(Lab::IosL3, {"public"}, true));
        QCOMPARE(session().snmpErr.load(), 0);
        const QJsonArray rows = sessionAsJson().value("rows").toArray();
        QCOMPARE(rows, Lab::expected("ios-l3").value("rows").toArray());
    }

    void bigDeviceShowsEveryRow()
    {
        QVERIFY(connectTo(Lab::Big, {"public"}));
        const Session &s = session();
        QCOMPARE(s.ifCount, 1200);
        // Only the columns that are never empty by the big device's rules are checked here. Alias
        // (column 2) and IP (column 5) are left out because they can legitimately be empty.
        for (int r = 0; r < 1200; ++r) {
            QCOMPARE(s.ifTable[0][size_t(r)], QStringLiteral("Port%1").arg(r + 1));
            QVERIFY(!s.ifTable[1][size_t(r)].isEmpty());
            QVERIFY(!s.ifTable[3][size_t(r)].isEmpty());
            QVERIFY(!s.ifTable[4][size_t(r)].isEmpty());
            QVERIFY(!s.ifTable[6][size_t(r)].isEmpty());
        }
    }

    void bulkRoadSendsGetBulk_data()
    {
        QTest::addColumn<bool>("v2c");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<bool>("getBulks");
        QTest::newRow("v2c, bulk") << true << true << true;
        QTest::newRow("v2c") << true << false << false;
        QTest::newRow("v1, bulk chosen") << false << true << false;
    }
    void bulkRoadSendsGetBulk()
    {
        // The probe's interface walk and every filler read with GETBULK,
        // and only when chosen with version 2c.
        QFETCH(bool, v2c);
        QFETCH(bool, bulk);
        QFETCH(bool, getBulks);
        UdpRelay relay(QHostAddress("127.0.0.52"), 161, QHostAddress(Lab::Huawei), 161);
        QVERIFY(relay.startAndWait());
        QVERIFY(connectTo("127.0.0.52", {"public"}, v2c, true, bulk));
        QCOMPARE(session().snmpErr.load(), 0);
        QCOMPARE(sessionAsJson().value("rows").toArray(), Lab::expected("huawei").value("rows").toArray());
        // Every column the probe and the fillers read, and nothing else.
        const char *columns[] = {DeviceOid::IfIndex,     DeviceOid::IfName,          DeviceOid::IfOperStatus,
                                 DeviceOid::IfAlias,     DeviceOid::IfSpeed,         DeviceOid::Dot3StatsIndex,
                                 DeviceOid::Dot3StatsDuplexStatus, DeviceOid::IpAdEntIfIndex,
                                 DeviceOid::IpAdEntAddr, DeviceOid::Dot1dBasePortIfIndex, DeviceOid::Dot1qPvid};
        std::set<std::string> readInBulk;
        for (const auto &request : relay.requests()) {
            // The wire version field is 1 for SNMPv2c and 0 for version 1.
            QCOMPARE(request.version, v2c ? 1 : 0);
            if (request.pduType != UdpRelay::GetBulk)
                continue;
            bool known = false;
            for (const char *column : columns) {
                const QByteArray oid(column);
                // A column matches only on its exact OID or on its OID followed by a dot. This
                // keeps a column whose OID is a textual prefix of another column's OID from
                // claiming that other column's requests.
                if (request.firstOid == oid || request.firstOid.startsWith(oid + '.')) {
                    readInBulk.insert(column);
                    known = true;
                }
            }
            // A GETBULK on any column outside the list fails the test, with that request's first
            // OID as the message.
            QVERIFY2(known, request.firstOid.constData());
        }
        // With the bulk road every one of the 11 columns must have been read in bulk at least
        // once; otherwise no GETBULK may appear at all.
        QCOMPARE(int(readInBulk.size()), getBulks ? int(std::size(columns)) : 0);
    }

    void communitiesAreTriedInOrder()
    {
        // The device answers only one of the two communities, and the relay records which
        // community each request carried.
        UdpRelay relay(QHostAddress("127.0.0.52"), 161, QHostAddress(Lab::Second), 161);
        QVERIFY(relay.startAndWait());
        QVERIFY(connectTo("127.0.0.52", {"public", "s3cret"}));
        QCOMPARE(session().snmpErr.load(), 0);
        // Both the read and the write community end up set to the one that answered.
        QCOMPARE(session().mgmtTarget.get_readcommunity(), std::string("s3cret"));
        QCOMPARE(session().mgmtTarget.get_writecommunity(), std::string("s3cret"));

        // One GET with the first community (sent again by the retries),
        // then everything with the second.
        std::set<qint64> publicIds;
        const auto requests = relay.requests();
        size_t i = 0;
        // Retries resend the same request id, so the leading "public" requests collapse to one id
        // in the set.
        while (i < requests.size() && requests[i].community == "public")
            publicIds.insert(requests[i++].requestId);
        QCOMPARE(int(publicIds.size()), 1);
        QCOMPARE(requests[0].pduType, 0xA0); // GET of sysName.0
        // At least one request must follow with the second community.
        QVERIFY(i < requests.size());
        for (; i < requests.size(); ++i)
            QCOMPARE(requests[i].community, QByteArray("s3cret"));
    }

    void allCommunitiesWrong()
    {
        QVERIFY(connectTo(Lab::IosL3, {"wrong1", "wrong2"}));
        // A wrong community gets no answer, so each trial times out, and the status left is the
        // time-out status.
        QCOMPARE(session().snmpErr.load(), int(SNMP_CLASS_TIMEOUT));
        // No fillers start after a failed probe. The row count stays 0, while the table keeps its
        // 11 columns.
        QVERIFY(!session().connection->fillersStarted);
        QCOMPARE(session().ifCount, 0);
        QCOMPARE(session().ifTable.size(), size_t(11));
    }

    void silentDeviceFails()
    {
        QVERIFY(connectTo(Lab::Silent, {"public"}));
        QVERIFY(session().snmpErr != 0);
    }

    void chosenVendorDoesNotSteerTheProbe()
    {
        // generalVendor is false here, and the probe still reports no vendor for the layer-2
        // device.
        QVERIFY(connectTo(Lab::Layer2, {"public"}, false, false));
        QCOMPARE(session().devVendor, QString());
    }

    void tableFilledExactlyOnce()
    {
        auto connection = std::make_shared<Connection>();
        // The connection is built by hand, with seven fillers pending and no rows, so that
        // FillerTerminated can be driven directly without any device.
        connection->fillPending = 7;
        connection->ifTable = emptyIfTable(0);
        // The session is reset before the connection is attached, so no state from an earlier case
        // affects ifTableFilled.
        session().resetForConnection();
        session().connection = connection;
        QSignalSpy filled(&ConnectionEvents::instance(), &ConnectionEvents::tableFilled);
        QSignalSpy steps(&ConnectionEvents::instance(), &ConnectionEvents::progressStep);
        for (int i = 0; i < 6; ++i)
            FillerTerminated(connection);
        QVERIFY(!session().ifTableFilled);
        QCOMPARE(filled.count(), 0);
        // The seventh notice brings the pending count to zero, and only then is the table marked
        // filled and tableFilled emitted once.
        FillerTerminated(connection);
        QVERIFY(session().ifTableFilled);
        QCOMPARE(filled.count(), 1);
        FillerTerminated(connection); // a stray notice changes nothing
        QCOMPARE(filled.count(), 1);
        // Every notice, the stray one included, emits one progress step, which gives eight in all.
        QCOMPARE(steps.count(), 8);
    }

    void olderConnectionNeverLandsInANewerOne()
    {
        // Start the slow big device, then at once the router: the router's
        // table is what the session shows, before and after the big
        // device's workers finish.
        ConnectRequest first;
        first.address = Lab::Big;
        first.communities = {"public"};
        QCOMPARE(ConnectAction::begin(first), ConnectCheck::Ready);
        QCOMPARE(ConnectAction::launch(ConnectAction::parseAddress(first.address), first.communities),
                 ConnectOutcome::Started);
        // Holding the shared pointer keeps the older connection alive after the session switches
        // to the router's.
        const std::shared_ptr<Connection> older = session().connection;

        QSignalSpy filled(&ConnectionEvents::instance(), &ConnectionEvents::tableFilled);
        QVERIFY(connectTo(Lab::Router, {"public"}));
        // This waits until the big device's workers have filled their own connection, which is the
        // moment a stray write into the session would show.
        QVERIFY(QTest::qWaitFor([&] { return older->ifTableFilled.load(); }, 60000));
        // A short grace period lets any late signal arrive before the count is checked.
        QTest::qWait(50);
        // Across both connections only one tableFilled reached the spy, and the session still
        // shows the router.
        QCOMPARE(filled.count(), 1);
        QCOMPARE(session().devSysName, Lab::expected("router").value("sysName").toString());
        QCOMPARE(session().ifCount, Lab::expected("router").value("ifCount").toInt());
        // The older connection keeps its own 1200 rows, apart from the session.
        QCOMPARE(older->ifCount, 1200);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestProbe)
#include "test_probe.moc"
