// The configuration upload through the program, as a user connects to a
// simulated Cisco device: the table window, then the analysis window of
// the configuration that the device sent by TFTP, and "Ready"; what happens
// when the device refuses, when the receiver has no port, and that the
// poll never builds a window from a file still arriving.
#include "support/labdevices.h"
#include "tftptestclient.h"

#include "config/confupload.h"
#include "config/confuploadview.h"
#include "config/tconfigfrm.h"
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "snmp/connection.h"
#include "snmp/ctarget.h"
#include "platform/tftp/tftpserver.h"
#include "snmp/snmpengine.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

#include <memory>

namespace {

// Reads the lab device's stored running configuration from the source tree. It returns an empty
// array if the file cannot be opened, so the comparison with the window's text then fails.
QByteArray deviceConfig(const QString &device)
{
    QFile file(QStringLiteral(TNM_SOURCE_DIR "/tests/lab/devices/%1/running-config.cfg").arg(device));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A null item yields an empty list.
QStringList childCaptions(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

// A main window with its connect dialog and configuration upload.
struct Program
{
    std::unique_ptr<TMainForm> main = std::make_unique<TMainForm>();
    // Parented to the main window, so it is deleted with it.
    TSnmpOptForm *dialog = new TSnmpOptForm(main.get());
    ConfUpload *upload = nullptr;

    // Connect commands are installed on the main window before the configuration upload, which
    // gets the receiver settings.
    explicit Program(const TftpSettings &receiver)
    {
        installConnectCommands(*main, *dialog);
        upload = installConfUpload(*main, receiver);
        main->show();
    }

    // Drives the connect dialog as a user would: Cancel first, then the "public" community is
    // added, index 1 is chosen in vdBox, the address is entered, and Ok is pressed.
    void connectTo(const QString &address)
    {
        dialog->optCancelClick();
        dialog->comIpt()->setText(QStringLiteral("public"));
        dialog->addStrClick();
        dialog->vdBox()->setCurrentIndex(1);
        dialog->ipIpt()->setText(address);
        dialog->optOkClick();
    }
};

} // namespace

class TestConfUpload final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<Program> m_program;

    TMainForm &main() { return *m_program->main; }
    ConfUpload &upload() { return *m_program->upload; }

private Q_SLOTS:
    void initTestCase()
    {
        // Default time-out passed to CTarget before any connection is made.
        CTarget::setDefaultTimeout(30);
        Messages::startRecording();
        TftpSettings receiver;
        // The receiver writes incoming files into the temporary folder.
        receiver.folder = m_folder.path();
        m_program = std::make_unique<Program>(receiver);
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        // If the receiver cannot listen, the server's error text is shown in the failure.
        QVERIFY2(upload().receiverListening(), qPrintable(upload().myTftpServer()->errorString()));
        // The main window and the upload share one poll timer.
        QCOMPARE(main().confTimer(), upload().myConfTimer());
        QCOMPARE(main().statusText(), QString("Ready for connection"));
    }
    void cleanupTestCase() { m_program.reset(); }
    void init() { Messages::startRecording(); }

    void configurationShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("sysName");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("sections");
        const QStringList ios{"Vlan", "Interface", "Dynamic route", "Static route", "Access list", "Snmp", "Line"};
        QTest::newRow("IOS") << Lab::IosUpload << "ios-upload" << "ios-sw40" << "Cisco IOS Configuration" << ios;
        QTest::newRow("CatOS") << Lab::CatOsUpload << "catos-upload" << "catos-sw41" << "Cisco CATOS Configuration"
                               << QStringList{"System", "Snmp", "Tacacs", "Authentication", "Bridge", "Vtp", "Ip",
                                              "Spanning Tree", "Syslog", "Permit list", "Qos", "Module", "Ntp"};
        QTest::newRow("SET answered after the time-out")
            << Lab::IosLate << "ios-late" << "ios-late42" << "Cisco IOS Configuration" << ios;
        // The device writes Core1_Config.txt; the poll asks for Core1_config.txt.
        QTest::newRow("letter case") << Lab::IosMixedCase << "ios-mixedcase" << "Core1" << "Cisco IOS Configuration"
                                     << ios;
    }
    void configurationShown()
    {
        QFETCH(QString, address);
        QFETCH(QString, device);
        QFETCH(QString, sysName);
        QFETCH(QString, root);
        QFETCH(QStringList, sections);
        // Records each arrival with the received file's path.
        QSignalSpy arrived(&upload(), &ConfUpload::configurationArrived);
        m_program->connectTo(address);
        // Waits up to 30 s for the analysis window to appear.
        QTRY_VERIFY_WITH_TIMEOUT(session().configFrm, 30000);
        // The table window came first, the analysis window after it.
        auto *table = qobject_cast<TIfTableForm *>(session().ifTableForm.data());
        QVERIFY(table);
        QCOMPARE(arrived.count(), 1);
        // The received file is named from the device's system name plus "_Config.txt".
        QCOMPARE(QFileInfo(arrived.at(0).at(0).toString()).fileName(), sysName + "_Config.txt");
        auto *frm = qobject_cast<TConfigFrm *>(session().configFrm.data());
        QVERIFY(frm);
        // Retried, since the title may change after the window exists.
        QTRY_COMPARE(frm->windowTitle(), "Config Analysis - " + sysName);
        // The window must show the device's file byte for byte.
        QCOMPARE(frm->plainText().toUtf8(), deviceConfig(device));
        const QTreeWidgetItem *top = frm->myTree()->topLevelItem(0);
        QVERIFY(top);
        QCOMPARE(top->text(0), root);
        QCOMPARE(childCaptions(top), sections);
        // After a shown configuration the status reads "Ready", the progress bar is reset and
        // hidden, and the poll timer is stopped.
        QCOMPARE(main().statusText(), QString("Ready"));
        QCOMPARE(main().progressBar()->value(), 0);
        QVERIFY(main().progressBar()->isHidden());
        QVERIFY(!upload().myConfTimer()->isActive());
        QVERIFY(Messages::recorded().isEmpty());
    }

    // A refused tftpHost.0: no further request, no window, the timer ticks on.
    void refusedRequest()
    {
        QSignalSpy ended(&upload(), &ConfUpload::confThreadEnded);
        m_program->connectTo(Lab::CatOsReadOnly);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        // confThreadEnded carries a ConfResult with the outcome, the number of requests and the
        // status.
        const auto result = ended.at(0).at(0).value<ConfResult>();
        QCOMPARE(result.outcome, ConfResult::Outcome::Refused);
        QCOMPARE(result.requests, 1);
        QVERIFY(result.status != 0);
        QVERIFY(!session().confFetching);
        // With the sent count noted, two timer ticks pass and the count must not grow: the timer
        // keeps running without sending further requests.
        const long sent = SnmpEngine::instance().requestsSent();
        QSignalSpy ticks(upload().myConfTimer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 2);
        QCOMPARE(SnmpEngine::instance().requestsSent(), sent);
        QVERIFY(session().configFrm == nullptr);
        // The status stays at "Connecting".
        QCOMPARE(main().statusText(), QString("Connecting"));
        QVERIFY(Messages::recorded().isEmpty());
    }

    // A peer that pauses between blocks: the poll ticks meanwhile, and the
    // window, when it comes, holds the whole file.
    void slowSenderNeverGivesPartialWindow()
    {
        // Puts the session into the state of a Cisco IOS connection by hand, with fetching on, so
        // no SNMP exchange is needed.
        Session &s = session();
        s.resetForConnection();
        s.configFrm = nullptr;
        s.devVendor = "Cisco";
        s.devOsType = "IOS";
        s.devSysName = "slow-sw";
        s.confFetching = true;
        main().beginProgress("Connecting");
        QByteArray data;
        // Grows the data past 1636 bytes in chunks of about 50, giving three full 512-byte blocks
        // and a short fourth one of at least 100 bytes; in TFTP a block shorter than 512 bytes
        // ends the transfer.
        for (int i = 0; data.size() < 3 * 512 + 100; ++i)
            data += "interface GigabitEthernet0/" + QByteArray::number(i) + "\n description slow link\n!\n";
        // The file size at the moment the arrival signal fires, -1 until then.
        qint64 sizeSeen = -1;
        connect(&upload(), &ConfUpload::configurationArrived, this,
                [&sizeSeen](const QString &path) { sizeSeen = QFileInfo(path).size(); });
        QSignalSpy ticks(upload().myConfTimer(), &QTimer::timeout);
        upload().enableTimer();
        TftpTestClient client;
        // In TFTP, an acknowledgement of block 0 is the answer to a write request.
        const auto answer = client.request(69, "slow-sw_Config.txt");
        QVERIFY(TftpTestClient::isAck(answer, 0));
        for (uint16_t block = 1; block <= 4; ++block) {
            // At least one tick of the poll during each pause.
            const int before = ticks.count();
            QTRY_VERIFY(ticks.count() > before);
            QVERIFY(s.configFrm == nullptr);
            // Each block goes to the port the server answered from, and the server must
            // acknowledge that block's number.
            QVERIFY(TftpTestClient::isAck(client.data(answer->fromPort, block, data.mid((block - 1) * 512, 512)),
                                          block));
        }
        QTRY_VERIFY(s.configFrm);
        // When the arrival was signalled, the file already held every byte.
        QCOMPARE(sizeSeen, qint64(data.size()));
        auto *frm = qobject_cast<TConfigFrm *>(s.configFrm.data());
        QCOMPARE(frm->plainText().toUtf8(), data);
        // The lambda captures a local, so it is disconnected before this function returns.
        disconnect(&upload(), &ConfUpload::configurationArrived, this, nullptr);
    }

    // The receiver has no port: said once in the status bar at start, and
    // once at the first Cisco connection, which then ends without SETs.
    void receiverWithoutPort()
    {
        QUdpSocket holder;
        // Binding without sharing holds the port, so the second receiver's bind on it fails.
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        TftpSettings receiver;
        receiver.folder = m_folder.path();
        receiver.address = QHostAddress::LocalHost;
        receiver.port = holder.localPort();
        // A second program, separate from the one in m_program, with the receiver pointed at the
        // held port.
        Program second(receiver);
        QVERIFY(!second.upload->receiverListening());
        QVERIFY(second.main->statusText().contains("unavailable"));
        QSignalSpy ended(second.upload, &ConfUpload::confThreadEnded);
        // Two connections are made; the message count stays at 1 after both, so the message is
        // given only once.
        for (int connection = 1; connection <= 2; ++connection) {
            second.connectTo(Lab::IosUpload);
            QTRY_COMPARE_WITH_TIMEOUT(second.main->statusText(), QString("Ready"), 30000);
            QVERIFY(session().ifTableForm);
            QCOMPARE(Messages::recorded().size(), 1);
        }
        QVERIFY(Messages::recorded().at(0).contains("setcap cap_net_bind_service+ep"));
        // No upload thread ever runs, so none ends.
        QCOMPARE(ended.count(), 0);
        QVERIFY(session().configFrm == nullptr);
    }
};

QTEST_MAIN(TestConfUpload)
#include "test_confupload.moc"
