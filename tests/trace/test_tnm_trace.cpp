// tnm-trace through the namespace chain of tracelab.py (host -> r1 -> r2 ->
// l3sw -> dst): the hops with their names and ports for each kind of device
// at l3sw, a router that answers only the second community, a hop without
// an agent, a router that sends no time-exceeded, a destination one hop
// away; the ICMP socket as root, as a user with the capability, as a user
// the system admits to datagram sockets and as one it does not; usage.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lab script and the built tool are found through the TNM_SOURCE_DIR and TNM_BIN_DIR macros
// given at build time.
const QString Lab = QStringLiteral(TNM_SOURCE_DIR "/tests/trace/tracelab.py");
const QString Tool = QStringLiteral(TNM_BIN_DIR "/tnm-trace");
const QString Destination = QStringLiteral("10.200.4.2");

// Result of one tool run: exitCode stays -1 after a timeout or crash, and json is empty when
// standard output is not a JSON object.
struct Outcome
{
    int exitCode = -1;
    QJsonObject json;
    QString errors;
};

// Runs command inside the lab through the script's exec subcommand; on timeout the process is
// killed and reaped, and the default Outcome is returned.
Outcome runIn(const QStringList &command, int timeoutMs = 60000)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{Lab, QStringLiteral("exec")} + command);
    Outcome o;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    // Only a normal exit gives its code; a crash counts as -1, like a timeout.
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    o.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

// Runs one lab subcommand on the host; true only for a normal exit with code 0 within 60 seconds.
bool lab(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{Lab} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Each hop as "ip|sysName|ingress|egress".
QStringList hops(const QJsonObject &json)
{
    QStringList rows;
    const QJsonArray list = json.value("hops").toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject hop = list[i].toObject();
        // A wrong hop number adds an extra row before the hop, so the comparison with the expected
        // list fails and shows where: a second entry numbered 3 gives "hop number 3 at 2".
        if (hop.value("hop").toInt() != i + 1)
            rows << QStringLiteral("hop number %1 at %2").arg(hop.value("hop").toInt()).arg(i + 1);
        rows << QStringList{hop.value("ip").toString(), hop.value("sysName").toString(),
                            hop.value("ingress").toString(), hop.value("egress").toString()}
                    .join('|');
    }
    return rows;
}

// Besides PATH, looks in /usr/sbin and /sbin, since those may be missing from a user's PATH.
bool have(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()
        || QFile::exists(QStringLiteral("/usr/sbin/") + program) || QFile::exists(QStringLiteral("/sbin/") + program);
}

} // namespace

class TestTnmTrace final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The run directory comes from TNM_TRACELAB_RUN, with /tmp/tnm-tracelab as the default; an
        // unavailable marker there skips every test with its recorded reason.
        const QString run = qEnvironmentVariable("TNM_TRACELAB_RUN", QStringLiteral("/tmp/tnm-tracelab"));
        QFile marker(run + QStringLiteral("/unavailable"));
        if (marker.open(QIODevice::ReadOnly))
            QSKIP(qPrintable("network namespaces unavailable: " + QString::fromUtf8(marker.readAll()).trimmed()));
        // Resetting the lab to the base variant doubles as the check that the lab is up.
        if (!lab({QStringLiteral("variant"), QStringLiteral("base")}))
            QSKIP("the trace lab is not up (tests/trace/tracelab.py up)");
    }

    // Puts back the base variant and the group range "1 0", which asAUser relies on to admit no
    // user to datagram sockets.
    void cleanupTestCase()
    {
        lab({QStringLiteral("variant"), QStringLiteral("base")});
        lab({QStringLiteral("ping-group"), QStringLiteral("1"), QStringLiteral("0")});
    }

    // Each row gives the lab variant, the communities passed one per -c, the destination, and the
    // hops in the form that hops() builds.
    void paths_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("communities");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("expected");
        const QStringList both{QStringLiteral("public"), QStringLiteral("s3cret")};
        const QString r1 = QStringLiteral("10.200.1.1|tr-r1|Gi0/0|Gi0/1");
        const QString r2 = QStringLiteral("10.200.2.2|tr-r2|Gi0/0/1|Gi0/0/2");
        const QString dst = QStringLiteral("10.200.4.2|||");
        QTest::newRow("IOS switch: VLAN bridge tables")
            << "base" << both << Destination << QStringList{r1, r2, "10.200.3.2|tr-l3sw|Gi1/0/1|Gi1/0/2", dst};
        QTest::newRow("Huawei switch: plain community")
            << "huawei" << both << Destination
            << QStringList{r1, r2, "10.200.3.2|tr-hw-sw|GigabitEthernet0/0/1|GigabitEthernet0/0/2", dst};
        QTest::newRow("routed ports above 4000")
            << "routed" << both << Destination
            << QStringList{r1, r2, "10.200.3.2|tr-routed-sw|GigabitEthernet1/0/23|GigabitEthernet1/0/24", dst};
        QTest::newRow("previous MAC not in the bridge table")
            << "nomac" << both << Destination << QStringList{r1, r2, "10.200.3.2|tr-l3sw-nomac||Gi1/0/2", dst};
        QTest::newRow("hop without an agent")
            << "noagent" << both << Destination << QStringList{r1, r2, "10.200.3.2|||", dst};
        // r1 cannot name its egress toward "*", so l3sw has no previous
        // address to find its ingress by; its egress is found.
        QTest::newRow("silent router")
            << "silent-r2" << both << Destination
            << QStringList{"10.200.1.1|tr-r1|Gi0/0|", "*|||", "10.200.3.2|tr-l3sw||Gi1/0/2", dst};
        // With only the first community, r2 gives no names, so l3sw loses its ingress as in the
        // silent router case, while its egress is still found.
        QTest::newRow("only the first community")
            << "base" << QStringList{QStringLiteral("public")} << Destination
            << QStringList{r1, "10.200.2.2|||", "10.200.3.2|tr-l3sw||Gi1/0/2", dst};
        // The destination is the only hop and carries no names.
        QTest::newRow("destination one hop away")
            << "base" << both << QStringLiteral("10.200.1.1") << QStringList{"10.200.1.1|||"};
        QTest::newRow("destination two hops away")
            << "base" << both << QStringLiteral("10.200.2.2") << QStringList{"10.200.1.1|tr-r1|Gi0/0|Gi0/1",
                                                                                "10.200.2.2|||"};
    }

    void paths()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, communities);
        QFETCH(QString, destination);
        QFETCH(QStringList, expected);
        // The variant is set before every row, so the rows do not depend on each other's order.
        QVERIFY(lab({QStringLiteral("variant"), variant}));
        QStringList command{Tool, QStringLiteral("--timeout"), QStringLiteral("20")};
        for (const QString &c : communities)
            command << QStringLiteral("-c") << c;
        command << destination;
        const Outcome o = runIn(command);
        QVERIFY2(o.exitCode == 0, qPrintable(o.errors));
        // The -1 default makes a missing traceErr fail the check instead of reading as 0.
        QCOMPARE(o.json.value("traceErr").toInt(-1), 0);
        QCOMPARE(o.json.value("localAddr").toString(), QStringLiteral("10.200.1.2"));
        QCOMPARE(o.json.value("destination").toString(), destination);
        QCOMPARE(hops(o.json), expected);
        const QJsonArray list = o.json.value("hops").toArray();
        // A timed-out hop ("*") must say "Request time out"; an answered hop's status ends in its
        // round trip in ms.
        for (const QJsonValue &hop : list) {
            const QString status = hop.toObject().value("status").toString();
            QVERIFY2(hop.toObject().value("ip").toString() == QLatin1String("*")
                         ? status == QLatin1String("Request time out")
                         : status.endsWith(QLatin1String("ms")),
                     qPrintable(status));
        }
        QVERIFY(o.json.value("elapsedMs").toInt() > 0);
    }

    // The ICMP socket of a user: none without the capability (traceErr 3,
    // exit 1), the raw socket with cap_net_raw, the datagram socket where
    // the system admits the user's group.
    void asAUser()
    {
        if (!have("setcap") || !have("setpriv"))
            QSKIP("setcap and setpriv are needed");
        // The capability is set on a copy in a temporary directory, not on the built tool; the
        // directory and the copy are opened so that nobody can read and run it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("tnm-trace"));
        QVERIFY(QFile::copy(Tool, copy));
        const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), open | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(copy, open | QFileDevice::WriteOwner));
        // setpriv runs the copy as nobody with no supplementary groups, so only the group range
        // and the file capability decide which socket opens.
        const QStringList asNobody{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                                   QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"), copy,
                                   QStringLiteral("--timeout"), QStringLiteral("20"), QStringLiteral("-c"),
                                   QStringLiteral("public"), QStringLiteral("-c"), QStringLiteral("s3cret"),
                                   Destination};
        // With range "1 0" and no capability, the run must end with exit 1, traceErr 3 and no
        // hops.
        QVERIFY(lab({QStringLiteral("ping-group"), QStringLiteral("1"), QStringLiteral("0")}));

        Outcome o = runIn(asNobody);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.json.value("traceErr").toInt(), 3);
        QVERIFY(o.json.value("hops").toArray().isEmpty());

        QProcess setcap;
        // cap_net_raw+ep lets nobody open the raw socket; where setcap fails, the rest of the test
        // is skipped.
        setcap.start(QStringLiteral("setcap"), {QStringLiteral("cap_net_raw+ep"), copy});
        QVERIFY(setcap.waitForFinished(10000));
        if (setcap.exitCode() != 0)
            QSKIP("cannot give the capability here");
        o = runIn(asNobody);
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(hops(o.json).size(), 4);
        QCOMPARE(hops(o.json).at(2), QStringLiteral("10.200.3.2|tr-l3sw|Gi1/0/1|Gi1/0/2"));

        setcap.start(QStringLiteral("setcap"), {QStringLiteral("-r"), copy});
        QVERIFY(setcap.waitForFinished(10000) && setcap.exitCode() == 0);
        // With the capability removed, the range 65534 to 65534 is expected to admit the user's
        // group, so the datagram socket carries the trace.
        QVERIFY(lab({QStringLiteral("ping-group"), QStringLiteral("65534"), QStringLiteral("65534")}));
        o = runIn(asNobody);
        // The range is restored before the checks, because a failing QCOMPARE returns at once and
        // would leave it open.
        QVERIFY(lab({QStringLiteral("ping-group"), QStringLiteral("1"), QStringLiteral("0")}));
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(hops(o.json).size(), 4);
        QCOMPARE(hops(o.json).at(1), QStringLiteral("10.200.2.2|tr-r2|Gi0/0/1|Gi0/0/2"));
    }

    // Every row is invalid usage: a missing community or address, an octet of 300, or an unknown
    // option.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("no community") << QStringList{Destination};
        QTest::newRow("no address") << QStringList{"-c", "public"};
        QTest::newRow("not an address") << QStringList{"-c", "public", "10.200.4.300"};
        QTest::newRow("unknown option") << QStringList{"-x", "-c", "public", Destination};
    }

    // Runs the tool directly, outside the lab; each row must exit with 2 and print nothing on
    // standard output, so no JSON result appears.
    void usage()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(Tool, args);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTnmTrace)
#include "test_tnm_trace.moc"
