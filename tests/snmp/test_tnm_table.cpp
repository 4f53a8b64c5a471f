// tnm-table end to end: the program run as a user would, its JSON and
// its exit code.
#include "support/labdevices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <deque>
#include <memory>

// Holds the result of one run: exitCode stays -1 when the process did not finish in time, and json
// stays empty.
struct Run
{
    int exitCode = -1;
    QJsonObject json;
};

// Runs the built tool with the given arguments and waits up to 120 s. Stdout that is not a JSON
// object leaves json empty, so later `value()` calls return undefined.
static Run runTool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral(TNM_BIN_DIR "/tnm-table"), args);
    Run run;
    if (!tool.waitForFinished(120000))
        return run;
    run.exitCode = tool.exitCode();
    run.json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    return run;
}

class TestTnmTable final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row expects exit code 0, and the same fields as tests/lab/expected/<device>.json. In
    // the first row the tool must move on from the refused community to the next `-c`.
    void deviceTables_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("device");
        QTest::newRow("ios switch, first community wrong")
            << QStringList{"-c", "wrong", "-c", "public", Lab::IosL3} << "ios-l3";
        QTest::newRow("router over v2c") << QStringList{"-v2c", "-c", "public", Lab::Router} << "router";
        QTest::newRow("huawei over v2c in bulk")
            << QStringList{"-v2c", "--bulk", "-c", "public", Lab::Huawei} << "huawei";
        // Without `-v2c`, `--bulk` must have no effect on the table that comes back.
        QTest::newRow("--bulk ignored over v1") << QStringList{"--bulk", "-c", "public", Lab::Layer2} << "l2";
    }
    void deviceTables()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, device);
        const Run run = runTool(args);
        QCOMPARE(run.exitCode, 0);
        const QJsonObject expected = Lab::expected(device);
        // The default of -1 makes a missing snmpErr fail instead of passing as 0.
        QCOMPARE(run.json.value("snmpErr").toInt(-1), 0);
        // Only these keys are compared, because elapsedMs changes from run to run and is only
        // checked to be non-negative.
        for (const char *key : {"sysName", "vendor", "osType", "devClass", "ifCount", "rows"})
            QCOMPARE(run.json.value(key), expected.value(key));
        QVERIFY(run.json.value("elapsedMs").toInt(-1) >= 0);
    }

    void routerHasNoVlanColumn()
    {
        const Run run = runTool({"-c", "public", Lab::Router});
        // The test expects devClass 2 for the router address; column 6 of every row must then be
        // empty.
        QCOMPARE(run.json.value("devClass").toInt(), 2);
        const QJsonArray rows = run.json.value("rows").toArray();
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue &row : rows)
            QCOMPARE(row.toObject().value("cells").toArray().at(6).toString(), QString());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // The other values must match exactly, such as -5 for the time-out and 100 for the bad
        // address.
        QTest::addColumn<int>("snmpErr"); // 1 stands for "any non-zero"
        QTest::newRow("silent device, product time-outs") << QStringList{"-c", "public", Lab::Silent} << 1 << -5;
        // 300 is out of range for an octet, so the address never parses.
        QTest::newRow("invalid address") << QStringList{"-c", "public", "127.0.0.300"} << 1 << 100;
        QTest::newRow("sysServices unreadable") << QStringList{"-c", "public", Lab::NoServices} << 1 << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(int, snmpErr);
        const Run run = runTool(args);
        QCOMPARE(run.exitCode, exitCode);
        // A default of 0 makes a missing snmpErr fail the non-zero check.
        if (snmpErr == 1)
            QVERIFY(run.json.value("snmpErr").toInt(0) != 0);
        else
            QCOMPARE(run.json.value("snmpErr").toInt(0), snmpErr);
        // A failed run must report no rows at all.
        QCOMPARE(run.json.value("rows").toArray().size(), 0);
    }

    // Exit code 2 is expected when the address or the community is missing, and also when no
    // arguments are given.
    void badUsage()
    {
        QCOMPARE(runTool({}).exitCode, 2);
        QCOMPARE(runTool({"127.0.0.11"}).exitCode, 2);
        QCOMPARE(runTool({"-c", "public"}).exitCode, 2);
    }

    // An invalid address ends the run a few milliseconds after the SNMP
    // library started on its own thread. The process's exit-time clean-up
    // must never meet that thread still inside the library: a rare crash,
    // so many runs, several at once to vary the timing.
    void earlyExitIsClean()
    {
        // Up to four processes run at once. Each pass first tops the queue up and then waits for
        // the oldest, so the loop waits for every one of the 400 runs exactly once.
        const QStringList args{"-c", "public", "127.0.0.300"};
        constexpr int runs = 400;
        constexpr size_t atOnce = 4;
        std::deque<std::unique_ptr<QProcess>> running;
        int started = 0;
        for (int finished = 0; finished < runs; ++finished) {
            while (running.size() < atOnce && started < runs) {
                running.push_back(std::make_unique<QProcess>());
                running.back()->start(QStringLiteral(TNM_BIN_DIR "/tnm-table"), args);
                ++started;
            }
            std::unique_ptr<QProcess> tool = std::move(running.front());
            running.pop_front();
            // A hang fails after 30 s, and the run's stderr goes into the failure message.
            QVERIFY2(tool->waitForFinished(30000), qPrintable(QString("run %1 hangs").arg(finished)));
            const QString what = QString("run %1: %2").arg(finished).arg(QString::fromLocal8Bit(tool->readAllStandardError()));
            // A crash gives CrashExit, and it is caught here even if the exit code would otherwise
            // match.
            QVERIFY2(tool->exitStatus() == QProcess::NormalExit, qPrintable(what));
            QVERIFY2(tool->exitCode() == 1, qPrintable(what));
        }
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTnmTable)
#include "test_tnm_table.moc"
