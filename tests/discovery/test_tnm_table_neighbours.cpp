// tnm-table --neighbours end to end: the table each managed device of the
// lab gives with its neighbour columns, printed only after every neighbour
// has answered, and the options' usage rules.
#include "support/labdevices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Creates the process without a parent and starts it asynchronously. The caller owns it, so every
// call site wraps it in a unique_ptr. TNM_BIN_DIR is spliced into the literal at compile time.
QProcess *startTool(const QStringList &args)
{
    auto *tool = new QProcess;
    tool->start(QStringLiteral(TNM_BIN_DIR "/tnm-table"), args);
    return tool;
}

} // namespace

class TestTnmTableNeighbours final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All four at once: each waits out its own pauses and ARP window.
    void managedDevices()
    {
        // Each name keys the lab's expected JSON through Lab::expected, and each address is the
        // target passed to the tool.
        const std::vector<std::pair<QString, QString>> devices{
            {"nbr-l3", Lab::NbrL3}, {"nbr-router", Lab::NbrRouter}, {"nbr-l2", Lab::NbrL2},
            {"nbr-huawei", Lab::NbrHuawei}};
        std::vector<std::unique_ptr<QProcess>> tools;
        // All four tools are started before any is awaited, so their pauses and ARP waits overlap
        // instead of adding up.
        for (const auto &[name, address] : devices)
            tools.emplace_back(startTool({"--timeout", "30", "-c", "public", "-c", "n2nd", "--neighbours",
                                          "--arp-wait", "2", address}));
        for (size_t i = 0; i < devices.size(); ++i) {
            const QString &name = devices[i].first;
            // 120 s per tool leaves room beyond the 30 s SNMP timeout for the neighbour queries
            // and the 2 s ARP wait.
            QVERIFY2(tools[i]->waitForFinished(120000), qPrintable(name));
            QCOMPARE(tools[i]->exitCode(), 0);
            const QJsonObject json = QJsonDocument::fromJson(tools[i]->readAllStandardOutput()).object();
            const QJsonObject expected = Lab::expected(name);
            // toInt(-1) makes a missing snmpErr read as -1, so it fails instead of passing as 0.
            QCOMPARE(json.value("snmpErr").toInt(-1), 0);
            for (const char *key : {"sysName", "vendor", "osType", "devClass", "ifCount"})
                QCOMPARE(json.value(key), expected.value(key));
            const QJsonArray rows = json.value("rows").toArray();
            const QJsonArray want = expected.value("rows").toArray();
            QCOMPARE(rows.size(), want.size());
            // Rows are compared as whole JSON objects in order, so any change in a cell, row order
            // or extra key fails here.
            for (int r = 0; r < rows.size(); ++r)
                QCOMPARE(rows[r].toObject(), want[r].toObject());
        }
    }

    // Without --neighbours the columns stay empty, as before.
    void withoutTheOption()
    {
        std::unique_ptr<QProcess> tool(startTool({"--timeout", "30", "-c", "public", Lab::NbrRouter}));
        QVERIFY(tool->waitForFinished(60000));
        QCOMPARE(tool->exitCode(), 0);
        const QJsonArray rows =
            QJsonDocument::fromJson(tool->readAllStandardOutput()).object().value("rows").toArray();
        // Without at least one row, the loop below would check nothing.
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue &row : rows) {
            const QJsonArray cells = row.toObject().value("cells").toArray();
            for (int column : {7, 8, 9})
                QCOMPARE(cells.at(column).toString(), QString());
        }
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("help names both options") << QStringList{"--help"} << 0;
        // Each usage error exits with code 2: --arp-wait without --neighbours, a non-numeric wait
        // and a negative one.
        QTest::newRow("arp wait without neighbours") << QStringList{"-c", "public", "--arp-wait", "5", Lab::Silent} << 2;
        QTest::newRow("arp wait not a number") << QStringList{"-c", "public", "--neighbours", "--arp-wait", "x", Lab::Silent} << 2;
        QTest::newRow("negative arp wait") << QStringList{"-c", "public", "--neighbours", "--arp-wait", "-1", Lab::Silent} << 2;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        std::unique_ptr<QProcess> tool(startTool(args));
        QVERIFY(tool->waitForFinished(30000));
        QCOMPARE(tool->exitCode(), exitCode);
        // Only the --help row exits 0, and its text must name both new options.
        if (exitCode == 0) {
            const QByteArray help = tool->readAllStandardOutput();
            QVERIFY(help.contains("--neighbours"));
            QVERIFY(help.contains("--arp-wait SECONDS"));
        }
    }
};

QTEST_MAIN(TestTnmTableNeighbours)
#include "test_tnm_table_neighbours.moc"
