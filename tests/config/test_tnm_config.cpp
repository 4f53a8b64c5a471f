// tnm-config end to end against the simulated Cisco devices: the received
// file, the JSON and the exit code, and each reason for not getting a file.
#include "support/labdevices.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {

// The result of one tool run; exitCode stays -1 and json stays empty when the tool did not end in
// time.
struct Run
{
    int exitCode = -1;
    QJsonObject json;
};

Run runTool(const QStringList &args)
{
    QProcess tool;
    // The tool's path is built from the TNM_BIN_DIR macro by string-literal concatenation.
    tool.start(QStringLiteral(TNM_BIN_DIR "/tnm-config"), args);
    Run run;
    // Bounded at 120 s; a hung tool is killed and waited for.
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.exitCode = tool.exitCode();
    // Only standard output is parsed. If it is not a JSON object, the object is empty and every
    // value check sees defaults: empty strings and 0.
    run.json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    return run;
}

QByteArray deviceConfig(const QString &device)
{
    // The device's stored configuration in the lab tree; empty when missing, which fetched
    // rejects.
    QFile file(QStringLiteral(TNM_SOURCE_DIR "/tests/lab/devices/%1/running-config.cfg").arg(device));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTnmConfig final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("sysName");
        QTest::addColumn<QString>("osType");
        QTest::addColumn<QString>("version");
        // The version column is the tool's SNMP version flag; IOS runs once with -v1 and once with
        // -v2c.
        QTest::newRow("IOS") << Lab::IosUpload << "ios-upload" << "ios-sw40" << "IOS" << "-v1";
        QTest::newRow("IOS v2c") << Lab::IosUpload << "ios-upload" << "ios-sw40" << "IOS" << "-v2c";
        QTest::newRow("CatOS") << Lab::CatOsUpload << "catos-upload" << "catos-sw41" << "CATOS" << "-v1";
        QTest::newRow("SET answered late") << Lab::IosLate << "ios-late" << "ios-late42" << "IOS" << "-v1";
        // A sysName in mixed case must give Core1_Config.txt as it stands.
        QTest::newRow("mixed case") << Lab::IosMixedCase << "ios-mixedcase" << "Core1" << "IOS" << "-v1";
    }
    void fetched()
    {
        QFETCH(QString, address);
        QFETCH(QString, device);
        QFETCH(QString, sysName);
        QFETCH(QString, osType);
        QFETCH(QString, version);
        QTemporaryDir dir;
        // A time-out long enough that a loaded machine does not retry the
        // SET (a retried SET may start a second upload into the folder).
        const Run run = runTool({version, "-c", "wrong", "-c", "public", "--timeout", "300", "--dir", dir.path(),
                                 "--wait", "30", address});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json.value("error").toString(), QString());
        QCOMPARE(run.json.value("snmpErr").toInt(), 0);
        QCOMPARE(run.json.value("sysName").toString(), sysName);
        QCOMPARE(run.json.value("vendor").toString(), QString("Cisco"));
        QCOMPARE(run.json.value("osType").toString(), osType);
        // The file is named from sysName followed by _Config.txt, inside the --dir folder.
        const QString file = dir.filePath(sysName + "_Config.txt");
        QCOMPARE(run.json.value("file").toString(), file);
        const QByteArray expected = deviceConfig(device);
        QVERIFY(!expected.isEmpty());
        // "bytes" must equal the size of the stored configuration; the content is compared next.
        QCOMPARE(run.json.value("bytes").toInteger(), qint64(expected.size()));
        QFile received(file);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), expected);
        QVERIFY(run.json.value("elapsedMs").toInteger() > 0);
        // Hidden entries are included, so a leftover temporary file fails the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{sysName + "_Config.txt"});
    }

    void notFetched_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("snmpErr");
        QTest::newRow("not Cisco") << QStringList{Lab::Layer2} << "not Cisco" << 0;
        QTest::newRow("tftpHost.0 refused") << QStringList{Lab::CatOsReadOnly} << "SET refused" << 0;
        // The silent device is the only row expected to report a nonzero snmpErr, -5.
        QTest::newRow("silent device") << QStringList{Lab::Silent} << "SNMP connection error" << -5;
        // The device sends to port 69, where nothing listens in this run.
        QTest::newRow("no file in time") << QStringList{"--tftp-port", "0", "--wait", "2", Lab::IosUpload}
                                         << "no file in time" << 0;
    }
    void notFetched()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QFETCH(int, snmpErr);
        QTemporaryDir dir;
        // The common arguments come first and the row's arguments after them.
        const Run run = runTool(QStringList{"-c", "public", "--timeout", "30", "--dir", dir.path()} + args);
        // Exit code 1 for each way of not getting a file.
        QCOMPARE(run.exitCode, 1);
        // Only the start of the error is compared; the full text is shown on failure.
        QVERIFY2(run.json.value("error").toString().startsWith(error), qPrintable(run.json.value("error").toString()));
        QCOMPARE(run.json.value("snmpErr").toInt(), snmpErr);
        QCOMPARE(run.json.value("file").toString(), QString());
        QCOMPARE(run.json.value("bytes").toInteger(), 0);
        // No file of any kind is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // With the port held by another receiver no request goes to the device.
    void portUnavailable()
    {
        QUdpSocket holder;
        // DontShareAddress keeps the port to this socket alone, so the tool cannot bind it.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 69, QAbstractSocket::DontShareAddress));
        QTemporaryDir dir;
        const Run run = runTool({"-c", "public", "--dir", dir.path(), Lab::IosUpload});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.json.value("error").toString().startsWith("port 69 unavailable"),
                 qPrintable(run.json.value("error").toString()));
        // No sysName: the port problem is found before the device is asked.
        QCOMPARE(run.json.value("sysName").toString(), QString());
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no community") << QStringList{Lab::IosUpload};
        QTest::newRow("no address") << QStringList{"-c", "public"};
        QTest::newRow("bad wait") << QStringList{"-c", "public", "--wait", "soon", Lab::IosUpload};
        QTest::newRow("no such folder") << QStringList{"-c", "public", "--dir", "/nonexistent/x", Lab::IosUpload};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        // Exit code 2 for bad arguments, unlike 1 for a run that got no file.
        QCOMPARE(runTool(args).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestTnmConfig)
#include "test_tnm_config.moc"
