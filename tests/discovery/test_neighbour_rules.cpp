// The rules of neighbour discovery that need no device: claiming an
// interface, VLAN numbers from port names, MAC addresses against
// bridge-table indexes, CDP addresses, cells with several neighbours, the
// managed device's own addresses, a neighbour's vendor and the bridge
// communities, and the fixed waits the program keeps.
#include "discovery/neighbourops.h"
#include "discovery/neighbourrules.h"
#include "discovery/neighbourtiming.h"
#include "snmp/oid.h"

#include <QTest>

#include <vector>

using namespace NeighbourRules;

// Each pair foo_data/foo is a Qt data-driven test: foo_data declares typed columns and named rows,
// and foo runs once per row, reading that row's values with QFETCH.
class TestNeighbourRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void claimIfIndex()
    {
        // Three zeros give three free slots, so exactly three distinct interface indexes can be
        // claimed.
        std::vector<int> slots(3, 0);
        QVERIFY(NeighbourOps::claimIfIndex(slots, 7));
        // A second claim of an index already held fails and uses no slot.
        QVERIFY(!NeighbourOps::claimIfIndex(slots, 7));
        // 0 marks a free slot and is never claimed while one is free.
        QVERIFY(!NeighbourOps::claimIfIndex(slots, 0));
        QVERIFY(NeighbourOps::claimIfIndex(slots, 9));
        QVERIFY(NeighbourOps::claimIfIndex(slots, 11));
        // One slot per interface row: a fourth interface finds none.
        QVERIFY(!NeighbourOps::claimIfIndex(slots, 12));
        // Claims fill the slots from the front in claim order. The refused claims of 7, 0 and 12
        // left nothing behind.
        QCOMPARE(slots, (std::vector<int>{7, 9, 11}));
    }

    void vlanFromPortName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vlan");
        // The longest keyword wins: all fourteen letters of "Vlan-interface" go, not just "Vlan",
        // leaving "100".
        QTest::newRow("Vlan-interface") << "Vlan-interface100" << "100";
        QTest::newRow("vlan-interface") << "vlan-interface20" << "20";
        QTest::newRow("Vlan") << "Vlan20" << "20";
        QTest::newRow("vlan") << "vlan5" << "5";
        QTest::newRow("VLAN") << "VLAN30" << "30";
        QTest::newRow("Vl") << "Vl20" << "20";
        QTest::newRow("vl") << "vl7" << "7";
        QTest::newRow("VL") << "VL8" << "8";
        // A name with no VLAN keyword yields empty text, not "0".
        QTest::newRow("serial") << "Serial0/0" << "";
        QTest::newRow("gigabit") << "GigabitEthernet0/1" << "";
        QTest::newRow("empty") << "" << "";
        // The cut is at a fixed place, wherever the keyword stands.
        QTest::newRow("keyword inside") << "Port-Vlan12" << "-Vlan12";
        // Only the four letters of "Vlan" go, and nothing checks that digits follow, so "if10" is
        // kept.
        QTest::newRow("Vlanif keeps its letters") << "Vlanif10" << "if10";
        // "VLan9" matches neither "Vlan" nor "VLAN", only the two-letter "VL", so just two
        // characters go.
        QTest::newRow("case matters") << "VLan9" << "an9";
    }
    void vlanFromPortName()
    {
        QFETCH(QString, name);
        QFETCH(QString, vlan);
        QCOMPARE(NeighbourOps::vlanFromPortName(name), vlan);
    }

    // The last six arcs of the OID index are compared, in order, with the MAC's six octets read as
    // decimals: 0x00 1a 2b 3c 4d 5e gives 0.26.43.60.77.94.
    void macMatchesIndex_data()
    {
        QTest::addColumn<QByteArray>("mac");
        QTest::addColumn<QString>("oid");
        QTest::addColumn<bool>("matches");
        const QByteArray mac("\x00\x1a\x2b\x3c\x4d\x5e", 6);
        QTest::newRow("same octets") << mac << "1.3.6.1.2.1.17.4.3.1.2.0.26.43.60.77.94" << true;
        QTest::newRow("last octet differs") << mac << "1.3.6.1.2.1.17.4.3.1.2.0.26.43.60.77.95" << false;
        QTest::newRow("order matters") << mac << "1.3.6.1.2.1.17.4.3.1.2.94.77.60.43.26.0" << false;
        // Five arcs cannot hold a six-octet MAC, so there is no match.
        QTest::newRow("short oid") << mac << "0.26.43.60.77" << false;
        // An empty MAC never matches, whatever the index arcs hold.
        QTest::newRow("no mac") << QByteArray() << "1.3.6.1.2.1.17.4.3.1.2.0.0.0.0.0.0" << false;
    }
    void macMatchesIndex()
    {
        QFETCH(QByteArray, mac);
        QFETCH(QString, oid);
        QFETCH(bool, matches);
        QCOMPARE(NeighbourOps::macMatchesIndex(mac.toStdString(), Oid(oid.toStdString())), matches);
    }

    void bridgeCommunities_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("vlan");
        QTest::addColumn<QString>("managed");   // LocateByMac on the managed device
        QTest::addColumn<QString>("neighbour"); // a neighbour's bridge walks
        QTest::newRow("cisco vlan 20") << "Cisco" << "20" << "c@20" << "c@20";
        QTest::newRow("other vendor") << "" << "20" << "c@20" << "c@20";
        QTest::newRow("huawei") << "Huawei" << "20" << "c" << "c";
        // This is the one row where the two forms differ. The managed-device form appends "@" and
        // the VLAN even when the VLAN is empty, giving "c@", while the neighbour form then keeps
        // the bare community.
        QTest::newRow("no vlan") << "Cisco" << "" << "c@" << "c";
        QTest::newRow("huawei, no vlan") << "Huawei" << "" << "c" << "c";
    }
    void bridgeCommunities()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, vlan);
        QFETCH(QString, managed);
        QFETCH(QString, neighbour);
        QCOMPARE(QString::fromStdString(NeighbourOps::bridgeCommunity("c", vendor, vlan)), managed);
        // Both forms leave the community bare for Huawei and append "@" plus the VLAN for any
        // other vendor, an empty vendor included.
        QCOMPARE(QString::fromStdString(neighbourBridgeCommunity("c", vendor, vlan)), neighbour);
    }

    void cdpAddresses_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // A four-byte CDP address becomes dotted decimal, one number per byte.
        QTest::newRow("10.1.2.3") << QByteArray("\x0a\x01\x02\x03", 4) << "10.1.2.3";
        // The bytes are read as numbers even when they are printable, so "ABCD" becomes
        // 65.66.67.68.
        QTest::newRow("printable octets") << QByteArray("ABCD") << "65.66.67.68";
        // Bytes are taken as unsigned, so 0xff gives 255 and not -1.
        QTest::newRow("high octets") << QByteArray("\xff\x00\x80\x01", 4) << "255.0.128.1";
        // Any value that is not four bytes long, such as a sixteen-byte address, gives empty text.
        QTest::newRow("ipv6") << QByteArray(15, '\0').append('\x01') << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void cdpAddresses()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(cdpAddressText(value.toStdString()), text);
    }

    // The k-th lines of a row's cells belong together, empty lines too.
    void cellLinesStayAligned()
    {
        QString address;
        appendLine(address, QString(), true);
        appendLine(address, QStringLiteral("10.0.0.2"), false);
        QCOMPARE(address, QStringLiteral("\n10.0.0.2"));
        QString id;
        appendLine(id, QStringLiteral("id1"), true);
        appendLine(id, QStringLiteral("id2"), false);
        QCOMPARE(id, QStringLiteral("id1\nid2"));
    }

    void rowIndexes()
    {
        const Oid arpRow("1.3.6.1.2.1.4.22.1.2.20.127.0.0.75");
        QCOMPARE(addressOfRow(arpRow), QStringLiteral("127.0.0.75"));
        QCOMPARE(arpRowIfIndex(arpRow), QStringLiteral("20"));
        // An OID too short to hold an address gives an empty string.
        QCOMPARE(addressOfRow(Oid("1.2.3")), QString());
    }

    void ownAddressSubstring_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("own");
        QTest::newRow("listed") << "10.1.1.1" << true;
        QTest::newRow("substring of a listed one") << "0.1.1.1" << true;
        // The lines of a multi-line cell are searched too, so the second address of the third cell
        // is found.
        QTest::newRow("second address of a cell") << "10.2.2.2" << true;
        QTest::newRow("other") << "10.1.1.2" << false;
    }
    void ownAddressSubstring()
    {
        QFETCH(QString, address);
        QFETCH(bool, own);
        // The empty first cell matches nothing in any row.
        const std::vector<QString> ipColumn{QString(), QStringLiteral("10.1.1.1"),
                                            QStringLiteral("10.9.9.9\n10.2.2.2")};
        QCOMPARE(containedInIpColumn(ipColumn, address), own);
    }

    void managedDeviceAddress_data()
    {
        QTest::addColumn<QStringList>("ipColumn");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("own");
        QTest::newRow("exact cell") << QStringList{"10.1.1.1"} << "10.1.1.1" << true;
        QTest::newRow("longer address only") << QStringList{"10.1.1.10"} << "10.1.1.1" << false;
        QTest::newRow("cell of two addresses") << QStringList{"10.1.1.10\n10.2.2.2"} << "10.1.1.1" << true;
        // Every cell is checked, so an empty cell and a non-matching one before the match do not
        // stop the search.
        QTest::newRow("later row") << QStringList{"10.1.1.10", "", "10.1.1.1"} << "10.1.1.1" << true;
        QTest::newRow("absent") << QStringList{"10.1.1.10", "10.3.3.3"} << "10.2.2.2" << false;
    }
    void managedDeviceAddress()
    {
        QFETCH(QStringList, ipColumn);
        QFETCH(QString, address);
        QFETCH(bool, own);
        QCOMPARE(isManagedDeviceAddress(std::vector<QString>(ipColumn.begin(), ipColumn.end()), address), own);
    }

    void neighbourVendors_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("vendor");
        QTest::newRow("cisco") << "Cisco IOS Software, C3750E" << "Cisco";
        QTest::newRow("huawei") << "Huawei Versatile Routing Platform" << "Huawei";
        // When both words appear, Huawei is reported, whichever word comes first.
        QTest::newRow("both words") << "Huawei VRP with a Cisco-like CLI" << "Huawei";
        // The match is case-sensitive, so lower-case "cisco" names no vendor.
        QTest::newRow("lower case") << "cisco-compatible" << "";
        QTest::newRow("other") << "Linux 6.1" << "";
    }
    void neighbourVendors()
    {
        QFETCH(QString, description);
        QFETCH(QString, vendor);
        QCOMPARE(neighbourVendor(description), vendor);
    }

    void routeVlans_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QString>("portName");
        QTest::addColumn<QString>("text");
        QTest::newRow("vlan interface") << true << "Vl20" << "20";
        // A route row whose port name carries no VLAN keyword gives "0". Only a missing row gives
        // empty text.
        QTest::newRow("routed port") << true << "GigabitEthernet0/1" << "0";
        QTest::newRow("no row") << false << "" << "";
    }
    void routeVlans()
    {
        QFETCH(bool, hasRow);
        QFETCH(QString, portName);
        QFETCH(QString, text);
        QCOMPARE(routeVlanText(hasRow, portName), text);
    }

    void programKeepsItsWaits()
    {
        // A default-built NeighbourTiming must carry these waits in milliseconds: 3 s, 5 s and 60
        // s. Changing any default makes this slot fail.
        const NeighbourTiming timing;
        QCOMPARE(timing.vlanPauseMs, 3000);
        QCOMPARE(timing.routerPauseMs, 5000);
        QCOMPARE(timing.arpWaitMs, 60000);
    }
};

// QTEST_MAIN supplies main(): it creates the application object and runs every private slot in
// declaration order. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp.
QTEST_MAIN(TestNeighbourRules)
#include "test_neighbour_rules.moc"
