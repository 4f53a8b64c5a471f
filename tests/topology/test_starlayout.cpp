// The topology star as numbers: positions and link points for one, four
// and eleven neighbours on a 518 x 373 chart, the rings, which rows are
// drawn, the device's text, and which address a double-click opens.
#include "topology/starlayout.h"

#include <QTest>

#include <cmath>

using StarLayout::Box;

// Exercises StarLayout's functions with fixed sizes and tables, so no window or canvas is needed;
// every expected number is for a 518 x 373 chart unless a test passes other sizes.
class TestStarLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a star of n neighbours and its k-th place: the corner of the 100 x 70
    // neighbour object, the device link point its line leaves from, and the corners of the local
    // and remote 100 x 20 labels. Places go round from the right with y growing downward, so for n
    // = 4 index 1 lies below. For n = 4, 259 + 113.66 = 372.66 gives x 372, and 259 - 113.66 =
    // 145.34 gives 145.
    void neighbours_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::addColumn<QPoint>("object");
        QTest::addColumn<int>("linkPoint");
        QTest::addColumn<QPoint>("localLabel");
        QTest::addColumn<QPoint>("remoteLabel");
        // The device object's corner is (259, 186). One neighbour: 65.9 px
        // to the right, its labels 50 and 35.9 px.
        QTest::newRow("n1 k0") << 1 << 0 << QPoint(324, 186) << 6 << QPoint(309, 186) << QPoint(294, 186);
        // Four: right, below, left, above (113.66 px), link points 6, 7, 8, 3.
        QTest::newRow("n4 k0") << 4 << 0 << QPoint(372, 186) << 6 << QPoint(309, 186) << QPoint(342, 186);
        QTest::newRow("n4 k1") << 4 << 1 << QPoint(259, 299) << 7 << QPoint(259, 236) << QPoint(259, 269);
        QTest::newRow("n4 k2") << 4 << 2 << QPoint(145, 186) << 8 << QPoint(209, 186) << QPoint(175, 186);
        QTest::newRow("n4 k3") << 4 << 3 << QPoint(259, 72) << 3 << QPoint(259, 136) << QPoint(259, 102);
        // Eleven: the local labels move to the ring of 150 px; positions
        // above the chart are rounded toward zero too.
        QTest::newRow("n11 k0") << 11 << 0 << QPoint(484, 186) << 6 << QPoint(409, 186) << QPoint(454, 186);
        QTest::newRow("n11 k1") << 11 << 1 << QPoint(448, 307) << 7 << QPoint(385, 267) << QPoint(423, 291);
        QTest::newRow("n11 k2") << 11 << 2 << QPoint(352, 390) << 8 << QPoint(321, 322) << QPoint(340, 363);
        QTest::newRow("n11 k3") << 11 << 3 << QPoint(226, 408) << 9 << QPoint(237, 334) << QPoint(231, 379);
        QTest::newRow("n11 k4") << 11 << 4 << QPoint(111, 356) << 10 << QPoint(160, 299) << QPoint(131, 333);
        QTest::newRow("n11 k5") << 11 << 5 << QPoint(43, 249) << 11 << QPoint(115, 228) << QPoint(71, 240);
        // For eleven neighbours the device link point runs 6 to 11 over k0 to k5 and starts again
        // at 6 here; with four neighbours the one above ends on point 3 instead.
        QTest::newRow("n11 k6") << 11 << 6 << QPoint(43, 122) << 6 << QPoint(115, 143) << QPoint(71, 131);
        QTest::newRow("n11 k7") << 11 << 7 << QPoint(111, 15) << 7 << QPoint(160, 72) << QPoint(131, 38);
        QTest::newRow("n11 k8") << 11 << 8 << QPoint(226, -36) << 8 << QPoint(237, 37) << QPoint(231, -7);
        QTest::newRow("n11 k9") << 11 << 9 << QPoint(352, -18) << 9 << QPoint(321, 49) << QPoint(340, 8);
        QTest::newRow("n11 k10") << 11 << 10 << QPoint(448, 64) << 10 << QPoint(385, 104) << QPoint(423, 80);
    }
    void neighbours()
    {
        QFETCH(int, n);
        QFETCH(int, k);
        QFETCH(QPoint, object);
        QFETCH(int, linkPoint);
        QFETCH(QPoint, localLabel);
        QFETCH(QPoint, remoteLabel);
        // Every row uses the same chart, so the device box is checked each time: 518 / 2 = 259 and
        // 373 / 2 = 186 by integer halving. The neighbour end of every line is link point 0.
        const StarLayout::Star star = StarLayout::place(518, 373, n);
        QCOMPARE(star.device, (Box{259, 186, 50, 50}));
        QCOMPARE(int(star.neighbours.size()), n);
        const StarLayout::NeighbourPlace &place = star.neighbours[size_t(k)];
        QCOMPARE(place.object, (Box{object.x(), object.y(), 100, 70}));
        QCOMPARE(place.deviceLinkPoint, linkPoint);
        QCOMPARE(place.neighbourLinkPoint, 0);
        QCOMPARE(place.localLabel, (Box{localLabel.x(), localLabel.y(), 100, 20}));
        QCOMPARE(place.remoteLabel, (Box{remoteLabel.x(), remoteLabel.y(), 100, 20}));
    }

    // The remote-label ring lies 30 px inside the device ring (65.915 - 35.915). The n = 4 rows
    // repeat this as 372 - 342, and the n = 11 rows as 484 - 454. The local-label ring stays 50 up
    // to ten neighbours and jumps to 150 at eleven.
    void rings()
    {
        QVERIFY(std::abs(StarLayout::deviceRing(1) - 65.915) < 0.001);
        QVERIFY(std::abs(StarLayout::remoteLabelRing(1) - 35.915) < 0.001);
        QVERIFY(std::abs(StarLayout::deviceRing(4) - 113.662) < 0.001);
        QCOMPARE(StarLayout::localLabelRing(10), 50.0);
        QCOMPARE(StarLayout::localLabelRing(11), 150.0);
    }

    void deviceAloneAtTheMiddle()
    {
        // With odd sizes the halving drops the half: 517 gives 258 and 372 gives 186. Zero
        // neighbours leave only the device.
        const StarLayout::Star star = StarLayout::place(517, 372, 0);
        QCOMPARE(star.device, (Box{258, 186, 50, 50}));
        QVERIFY(star.neighbours.empty());
    }

    void collectsRowsWithAnAddress()
    {
        // Four rows, three of them filled: a row counts only when its address column is non-empty.
        // Row 1, with a name but no address, and the untouched row 3 drop out.
        IfTableColumns table = emptyIfTable(4);
        auto set = [&table](int row, const char *port, const char *id, const char *ip, const char *remote) {
            table[IfColumn::PortName][size_t(row)] = QString::fromLatin1(port);
            table[IfColumn::NeighbourId][size_t(row)] = QString::fromLatin1(id);
            table[IfColumn::NeighbourIp][size_t(row)] = QString::fromLatin1(ip);
            table[IfColumn::NeighbourPort][size_t(row)] = QString::fromLatin1(remote);
        };
        set(0, "Gi0/1", "id1\nid2", "10.0.0.1\n10.0.0.2", "p1\np2");
        set(1, "Gi0/2", "no address", "", "p3");
        set(2, "Gi0/3", "", "10.0.0.3", "");
        const std::vector<StarLayout::Neighbour> neighbours = StarLayout::collect(table);
        // Rows 0 and 2 remain, in table order.
        QCOMPARE(neighbours.size(), size_t(2));
        // A CDP row with two neighbours is one object with both on its lines.
        QCOMPARE(StarLayout::neighbourText(neighbours[0]), QStringLiteral("id1\nid2\n10.0.0.1\n10.0.0.2"));
        QCOMPARE(neighbours[0].localPort, QStringLiteral("Gi0/1"));
        QCOMPARE(neighbours[0].remotePort, QStringLiteral("p1\np2"));
        // A neighbour without a name or port: empty lines and labels.
        QCOMPARE(StarLayout::neighbourText(neighbours[1]), QStringLiteral("\n10.0.0.3"));
        QCOMPARE(neighbours[1].remotePort, QString());

        // A table of a workbook without the neighbour columns has none.
        IfTableColumns narrow(8, std::vector<QString>(3, QStringLiteral("x")));
        // Eight columns of three rows each and an empty table both give an empty list.
        QVERIFY(StarLayout::collect(narrow).empty());
        QVERIFY(StarLayout::collect({}).empty());
    }

    // With the flag false the text is empty, even though a name and an address are passed; with
    // true it is the name, a line feed and the address.
    void deviceText()
    {
        QCOMPARE(StarLayout::deviceText("core-1", "10.0.0.9", true), QStringLiteral("core-1\n10.0.0.9"));
        QCOMPARE(StarLayout::deviceText("C:/tables/core.xls", "10.0.0.9", false), QString());
    }

    // The address is everything after the first line feed, so two CDP neighbours keep the second
    // name. Text with no line feed is returned whole. Text whose line feed comes last, and empty
    // text, open nothing.
    void telnetAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("address");
        QTest::newRow("neighbour") << "edge-1\n10.0.0.1" << true << "10.0.0.1";
        QTest::newRow("device without a name") << "\n10.0.0.9" << true << "10.0.0.9";
        QTest::newRow("two CDP neighbours") << "id1\nid2\n10.0.0.1\n10.0.0.2" << true << "id2\n10.0.0.1\n10.0.0.2";
        QTest::newRow("port label") << "Gi0/1" << true << "Gi0/1";
        QTest::newRow("line feed last") << "edge-1\n" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void telnetAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        QFETCH(QString, address);
        // An empty optional means no terminal, and only then is the address left unchecked.
        const std::optional<QString> opened = StarLayout::telnetAddress(text);
        QCOMPARE(opened.has_value(), opens);
        if (opens)
            QCOMPARE(*opened, address);
    }
};

QTEST_MAIN(TestStarLayout)
#include "test_starlayout.moc"
