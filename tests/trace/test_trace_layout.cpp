// Where the trace drawing puts this computer, each device with its name and
// port labels, and the destination, and how they are joined; and which
// address a double-click on a drawn text opens a terminal to.
#include "trace/tracelayout.h"

#include <QTest>

using namespace TraceLayout;

namespace {

// Builds a path of the given number of devices, each with address 10.0.0.k, name devk and port
// labels ink and outk, followed by one destination hop that carries the trace address with an
// empty name and empty ports; hopCount is the number of devices plus one for that destination.
TracePath path(int devices)
{
    TracePath p;
    p.localAddr = QStringLiteral("10.200.1.2");
    p.traceIp = QStringLiteral("10.200.4.2");
    p.hopCount = devices + 1;
    for (int k = 0; k < devices; ++k) {
        const QString n = QString::number(k);
        p.hops.push_back({"10.0.0." + n, "dev" + n, "in" + n, "out" + n});
    }
    p.hops.push_back({p.traceIp, QString(), QString(), QString()});
    return p;
}

// Returns the first shape with the given role and hop index, or null if none matches; Start and
// End are looked up with the default hop of -1, while devices and their labels are looked up by
// device index.
const Shape *find(const Drawing &d, Role role, int hop = -1)
{
    for (const Shape &s : d.shapes) {
        if (s.role == role && s.hop == hop)
            return &s;
    }
    return nullptr;
}

} // namespace

class TestTraceLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A chart 345 pixels high with three devices.
    void workedLayout()
    {
        // The vertical middle is 345 / 2 = 172 with integer division, so every object on the row
        // has top 172 and the name labels sit under the devices at 172 + 80 = 252.
        const Drawing d = drawing(345, path(3));
        const Shape *start = find(d, Role::Start);
        QVERIFY(start);
        QCOMPARE(QRect(start->left, start->top, start->width, start->height), QRect(100, 172, 75, 80));
        QCOMPARE(start->picture, int(Computer));
        QCOMPARE(start->text, QStringLiteral("10.200.1.2"));
        // The devices stand 310 pixels apart, starting at 330. Each ingress label starts 110 to
        // the left of its device and each egress label 80 to the right, e.g. 640 - 110 = 530 and
        // 640 + 80 = 720.
        const int deviceLeft[] = {330, 640, 950};
        const int ingressLeft[] = {220, 530, 840};
        const int egressLeft[] = {410, 720, 1030};
        for (int k = 0; k < 3; ++k) {
            const Shape *device = find(d, Role::Device, k);
            const Shape *name = find(d, Role::Name, k);
            const Shape *in = find(d, Role::Ingress, k);
            const Shape *out = find(d, Role::Egress, k);
            QVERIFY(device && name && in && out);
            QCOMPARE(QRect(device->left, device->top, device->width, device->height),
                     QRect(deviceLeft[k], 172, 80, 80));
            QCOMPARE(device->picture, int(Switch));
            QVERIFY(device->textBelowLeft);
            QCOMPARE(QRect(name->left, name->top, name->width, name->height), QRect(deviceLeft[k], 252, 150, 20));
            QCOMPARE(QRect(in->left, in->top, in->width, in->height), QRect(ingressLeft[k], 212, 110, 20));
            QCOMPARE(QRect(out->left, out->top, out->width, out->height), QRect(egressLeft[k], 212, 110, 20));
            const QString n = QString::number(k);
            QCOMPARE(QStringList({device->text, name->text, in->text, out->text}),
                     QStringList({"10.0.0." + n, "dev" + n, "in" + n, "out" + n}));
            // Labels keep the canvas's own text placement and have no picture.
            for (const Shape *label : {name, in, out}) {
                QCOMPARE(label->picture, int(NoPicture));
                QVERIFY(!label->textBelowLeft);
            }
        }
        const Shape *end = find(d, Role::End);
        QVERIFY(end);
        // The destination sits 200 to the right of the last device: 950 + 200 = 1150.
        QCOMPARE(QRect(end->left, end->top, end->width, end->height), QRect(1150, 172, 75, 80));
        QCOMPARE(end->text, QStringLiteral("10.200.4.2"));
        QCOMPARE(end->picture, int(Computer));
        QCOMPARE(d.shapes.size(), size_t(1 + 3 * 4 + 1));

        // Each line runs from the right side of one object to the left side
        // of the next: S, D0, D1, D2, T.
        const std::vector<const Shape *> chain = {start, find(d, Role::Device, 0), find(d, Role::Device, 1),
                                                  find(d, Role::Device, 2), end};
        // Three devices give four links, one more than the number of devices.
        QCOMPARE(d.links.size(), size_t(4));
        for (size_t i = 0; i < d.links.size(); ++i) {
            const Link &link = d.links[i];
            // Link ends are indices into shapes, so comparing addresses checks that each link
            // points at the exact shape found above.
            QCOMPARE(&d.shapes[size_t(link.from)], chain[i]);
            QCOMPARE(&d.shapes[size_t(link.to)], chain[i + 1]);
            QCOMPARE(link.fromPoint, RightMiddle);
            QCOMPARE(link.toPoint, LeftMiddle);
        }
    }

    // The objects are created in order: S, then per device the device, its
    // name, its ingress and egress labels, and T last.
    void creationOrder()
    {
        const Drawing d = drawing(100, path(2));
        QList<Role> roles;
        for (const Shape &s : d.shapes)
            roles << s.role;
        QCOMPARE(roles, QList<Role>({Role::Start, Role::Device, Role::Name, Role::Ingress, Role::Egress, Role::Device,
                                     Role::Name, Role::Ingress, Role::Egress, Role::End}));
    }

    void oneRouter()
    {
        const Drawing d = drawing(200, path(1));
        // With a single device at 330, the destination lands at 330 + 200 = 530, and a height of
        // 200 puts the row at top 100.
        QCOMPARE(find(d, Role::End)->left, 530);
        QCOMPARE(find(d, Role::Start)->top, 100);
    }

    void emptyCellsAndOddHeight()
    {
        TracePath p = path(2);
        p.localAddr.clear();
        // hops[1] is the second device, since hops[2] is the destination. A "*" hop keeps its
        // text, and its empty port labels stay empty.
        p.hops[1] = {QStringLiteral("*"), QString(), QString(), QString()};
        const Drawing d = drawing(301, p);
        QVERIFY(find(d, Role::Start)->text.isEmpty());
        // An odd height rounds down: 301 / 2 = 150.
        QCOMPARE(find(d, Role::Start)->top, 150);
        QCOMPARE(find(d, Role::Device, 1)->text, QStringLiteral("*"));
        QVERIFY(find(d, Role::Ingress, 1)->text.isEmpty());
    }

    void telnetAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("address") << "10.200.2.2" << "10.200.2.2";
        // The address is taken from after the first line feed. The "two line feeds" row shows that
        // only the first line feed splits, and the "line feed last" row shows that a trailing line
        // feed leaves the text whole.
        QTest::newRow("name over address") << "core-1\n10.1.1.1" << "10.1.1.1";
        QTest::newRow("two line feeds") << "a\nb\nc" << "b\nc";
        QTest::newRow("line feed last") << "core-1\n" << "core-1\n";
        QTest::newRow("port label") << "Gi0/1" << "Gi0/1";
        QTest::newRow("empty") << "" << "";
    }

    void telnetAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(TraceLayout::telnetAddress(text), address);
    }
};

// The layout is computed without any widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTraceLayout)
#include "test_trace_layout.moc"
