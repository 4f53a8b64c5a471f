// The TFTP receiver on a port of its own: what it takes from real clients
// (tftp-hpa, atftp) and from a test peer that repeats, drops, delays and
// misaddresses packets, which names and sizes it refuses, and that nothing
// but a complete file ever appears in its folder, and never outside it.
#include "platform/tftp/netasciidecoder.h"
#include "platform/tftp/tftpfilename.h"
#include "platform/tftp/tftppacket.h"
#include "platform/tftp/tftpserver.h"
#include "tftptestclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Tftp::ErrorCode;
using Tftp::Opcode;
using Client = TftpTestClient;

namespace {

// Fills size bytes with a repeatable pattern that differs per seed. The i / 251 term keeps blocks
// 512 bytes apart from being identical. i * 31 alone gives the same byte at i and at i + 512,
// because 31 * 512 is a multiple of 256. With the term, the byte at 0 is 0 and the byte at 512 is
// 2, so a misplaced or repeated block changes the comparison.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
    return out;
}

// Copies with an explicit length, so embedded NULs survive, such as those in the CR NUL netascii
// blocks and the names built from raw bytes; a conversion that stops at the first NUL would cut
// them.
std::string bytes(const QByteArray &data)
{
    return std::string(data.constData(), size_t(data.size()));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so a comparison with empty data also passes
    // when the file does not exist.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the folder, hidden ones included.
QStringList entries(const QString &folder)
{
    // Sorted by name so the list compares in a stable order; NoDotAndDotDot leaves out . and ..,
    // so an empty folder gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sends data block by block through the test peer, each block answered.
bool sendBlocks(Client &client, quint16 port, const QByteArray &data, int blockSize = 512)
{
    uint16_t block = 1;
    // Blocks are numbered from 1, and the loop ends only after a block shorter than blockSize,
    // which ends a TFTP transfer. When the size is a multiple of blockSize, an extra empty block
    // follows: 1024 bytes at 512 are sent as two full blocks and an empty block 3, and empty data
    // as a single empty block 1. The loop stops with false at the first block not answered by its
    // ACK.
    for (int at = 0;; at += blockSize, ++block) {
        if (!Client::isAck(client.data(port, block, data.mid(at, blockSize)), block))
            return false;
        if (data.size() - at < blockSize)
            return true;
    }
}

} // namespace

class TestTftpReceiver final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The receiver under test; startServer replaces it, destroying the one before, and cleanup
    // resets it before the folder is removed.
    std::unique_ptr<TftpServer> m_server;

    QString folder() const { return m_dir->path(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Only meaningful after listen(); with settings.port 0 it is the port the system chose.
    quint16 port() const { return m_server->port(); }

    // Port 0 lets the system pick a free port, so runs do not clash with one another or with port
    // 69. Folder, address and port are always overwritten, so callers set only limits such as
    // maxBytes, timeoutMs or maxTries. A failed listen is reported with the server's own error
    // text.
    void startServer(TftpSettings settings = {})
    {
        settings.folder = folder();
        settings.address = QHostAddress::LocalHost;
        settings.port = 0;
        m_server = std::make_unique<TftpServer>(settings);
        QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
    }

    // A real client; returns its exit code (-1 when it did not end in time).
    int runClient(const QString &program, const QStringList &arguments)
    {
        QProcess client;
        client.setWorkingDirectory(folder());
        // Merged channels put the client's error messages into m_clientOutput, which
        // realClientReadRefused searches.
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(program, arguments);
        // Bounded at 30 s; a hung client is killed and waited for, so no process outlives the
        // test.
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished();
            return -1;
        }
        // Set only when the client finished in time; after a time-out it keeps the previous run's
        // output.
        m_clientOutput = client.readAll();
        return client.exitCode();
    }
    QByteArray m_clientOutput;

private Q_SLOTS:
    void initTestCase()
    {
        // Both real clients must be installed; a missing one fails the whole test case instead of
        // quietly skipping the real-client rows.
        for (const char *tool : {"tftp", "atftp"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: tools/install-deps.sh installs it").arg(tool)));
        }
    }
    void init()
    {
        // Each test function gets a fresh empty folder and a receiver on a new port, so each
        // folder check sees only that test's files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        startServer();
    }
    void cleanup()
    {
        // The server goes first: stopping it removes unfinished temporary files (see
        // stopDropsUnfinished) while the folder still exists, and only then is the folder deleted.
        m_server.reset();
        m_dir.reset();
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("opcode");
        // Builds the datagram with the same helper the test peer uses, so only the rows that alter
        // it afterwards are malformed.
        const auto wrq = [](const std::vector<Tftp::Option> &options = {}) {
            const std::string r = Tftp::makeRequest(Opcode::Wrq, "a_config.txt", "octet", options);
            return QByteArray(r.data(), qsizetype(r.size()));
        };
        QTest::newRow("write request") << wrq() << true << int(Opcode::Wrq);
        QTest::newRow("with options") << wrq({{"blksize", "1428"}, {"tsize", "0"}}) << true << int(Opcode::Wrq);
        // Appending 8 bytes adds "blksize" with its terminating NUL, giving an option name with no
        // value after it.
        QTest::newRow("option without value") << wrq().append("blksize", 8) << false << 0;
        // Dropping the last byte removes the terminator after the mode.
        QTest::newRow("mode without NUL") << wrq().chopped(1) << false << 0;
        // Opcode 2 is followed directly by a NUL, so the name is empty.
        QTest::newRow("empty name") << QByteArray("\0\2\0octet\0", 10) << false << 0;
        QTest::newRow("no mode") << QByteArray("\0\2a\0", 4) << false << 0;
        // Three bytes are too few for the opcode and block number of a DATA packet.
        QTest::newRow("short") << QByteArray("\0\3\0", 3) << false << 0;
        // A DATA packet with block 1 and no payload is valid; an upload whose size is a multiple
        // of the block size ends with such an empty block.
        QTest::newRow("empty data") << QByteArray("\0\3\0\1", 4) << true << int(Opcode::Data);
        QTest::newRow("ack") << QByteArray("\0\4\0\1", 4) << true << int(Opcode::Ack);
        // An ACK is exactly four bytes; one trailing byte makes it invalid.
        QTest::newRow("long ack") << QByteArray("\0\4\0\1\0", 5) << false << 0;
        QTest::newRow("error") << QByteArray("\0\5\0\2no\0", 7) << true << int(Opcode::Error);
        QTest::newRow("error without NUL") << QByteArray("\0\5\0\2no", 6) << false << 0;
        QTest::newRow("unknown opcode") << QByteArray("\0\7\0\0", 4) << false << 0;
        // A 4-byte header and 65465 bytes of payload, one byte more than 65464, the largest block
        // size negotiation grants.
        QTest::newRow("oversized data") << QByteArray("\0\3\0\1", 4).append(QByteArray(65465, 'x')) << false << 0;
    }
    void parse()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, valid);
        QFETCH(int, opcode);
        // parse returns an empty optional for an invalid datagram, so the opcode is compared only
        // for the valid rows.
        const auto packet = Tftp::parse(std::string_view(datagram.constData(), size_t(datagram.size())));
        QCOMPARE(bool(packet), valid);
        if (packet)
            QCOMPARE(int(packet->opcode), opcode);
    }

    void negotiation_data()
    {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("acknowledged");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("none") << QStringList{} << QStringList{} << 512;
        QTest::newRow("blksize 1428") << QStringList{"blksize", "1428"} << QStringList{"blksize", "1428"} << 1428;
        // The option name is echoed in the case the client used, and a block size above the
        // maximum is lowered to 65464 rather than refused.
        QTest::newRow("blksize lowered") << QStringList{"BLKSIZE", "70000"} << QStringList{"BLKSIZE", "65464"} << 65464;
        // Below 8 the option is dropped, not raised, and the default 512 stays.
        QTest::newRow("blksize too small") << QStringList{"blksize", "7"} << QStringList{} << 512;
        QTest::newRow("smallest blksize") << QStringList{"blksize", "8"} << QStringList{"blksize", "8"} << 8;
        QTest::newRow("not a number") << QStringList{"blksize", "12x"} << QStringList{} << 512;
        // The unknown option is left out of the acknowledgement, while the known ones keep the
        // client's order.
        QTest::newRow("all three, unknown dropped")
            << QStringList{"tsize", "900", "foo", "1", "timeout", "3", "blksize", "1024"}
            << QStringList{"tsize", "900", "timeout", "3", "blksize", "1024"} << 1024;
        // Both 0 and 256 lie outside the accepted timeout range, so neither is acknowledged.
        QTest::newRow("timeout out of range") << QStringList{"timeout", "0", "timeout", "256"} << QStringList{} << 512;
    }
    void negotiation()
    {
        QFETCH(QStringList, asked);
        QFETCH(QStringList, acknowledged);
        QFETCH(int, blockSize);
        std::vector<Tftp::Option> options;
        // Reads name/value pairs; a trailing name without a value is ignored.
        for (int i = 0; i + 1 < asked.size(); i += 2)
            options.emplace_back(asked[i].toStdString(), asked[i + 1].toStdString());
        const Tftp::Negotiation result = Tftp::negotiate(options);
        QStringList got;
        for (const auto &[name, value] : result.acknowledged)
            got << QString::fromStdString(name) << QString::fromStdString(value);
        QCOMPARE(got, acknowledged);
        QCOMPARE(int(result.blockSize), blockSize);
    }

    void netascii_data()
    {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("CR LF") << QList<QByteArray>{"a\r\nb\r\n"} << QByteArray("a\nb\n");
        QTest::newRow("CR NUL") << QList<QByteArray>{QByteArray("a\r\0b", 4)} << QByteArray("a\rb");
        // The decoder must keep a CR that ends a block and resolve it with the first byte of the
        // next block.
        QTest::newRow("CR LF split between blocks") << QList<QByteArray>{"a\r", "\nb"} << QByteArray("a\nb");
        QTest::newRow("CR NUL split") << QList<QByteArray>{"a\r", QByteArray("\0b", 2)} << QByteArray("a\rb");
        // Only when the last block is flagged final is a trailing CR written out as it is.
        QTest::newRow("CR at the end") << QList<QByteArray>{"a\r"} << QByteArray("a\r");
        QTest::newRow("CR then other") << QList<QByteArray>{"a\rb"} << QByteArray("a\rb");
        // The first CR is followed by another CR, so it stays; the second CR and its LF become a
        // newline, giving "\r\n".
        QTest::newRow("CR CR LF") << QList<QByteArray>{"\r\r\n"} << QByteArray("\r\n");
    }
    void netascii()
    {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QByteArray, text);
        NetasciiDecoder decoder;
        std::string out;
        // The final flag is true only for the last block, so a CR ending an earlier block is held
        // back.
        for (int i = 0; i < blocks.size(); ++i)
            out += decoder.decode(bytes(blocks[i]), i + 1 == blocks.size());
        QCOMPARE(QByteArray::fromStdString(out), text);
    }

    // Real clients, octet and netascii, of sizes around the block size.
    void realClientUpload_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("size");
        // The sizes hit the block-size edges: 0 is a single empty block, 512 and 1024 end with an
        // empty block after the full ones, and 200000 bytes take 391 blocks.
        for (int size : {0, 1, 511, 512, 1024, 1500, 200000})
            QTest::addRow("tftp-hpa octet %d", size) << "tftp" << "binary" << size;
        QTest::newRow("tftp-hpa netascii") << "tftp" << "ascii" << 3000;
        QTest::newRow("atftp octet") << "atftp" << "octet" << 70000;
        // For atftp the mode column holds "blksize", which adds a 1428-byte block size option;
        // 70000 bytes then take 50 blocks instead of 137.
        QTest::newRow("atftp blksize 1428") << "atftp" << "blksize" << 70000;
    }
    void realClientUpload()
    {
        QFETCH(QString, client);
        QFETCH(QString, mode);
        QFETCH(int, size);
        QByteArray data = pattern(size);
        // In ascii mode the text has every third line (i % 3 == 0) ending in a lone CR and the
        // others in LF. Netascii carries these as CR NUL and CR LF, so the stored file must decode
        // back to data byte for byte.
        if (mode == "ascii") {
            // Text with every kind of line end the mode must carry through.
            data.clear();
            for (int i = 0; data.size() < size; ++i)
                data += QByteArray("line ") + QByteArray::number(i) + (i % 3 == 0 ? "\r" : "\n");
        }
        QDir local(QDir::tempPath());
        // The source file sits in a separate temporary folder, so the receiver's folder ends up
        // holding only the received file.
        QTemporaryDir source;
        QFile file(source.filePath("upload"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        // The spy is attached before the client starts, because the signal may be emitted before
        // runClient returns.
        QSignalSpy received(m_server.get(), &TftpServer::fileReceived);
        const QString name = QStringLiteral("Core1_Config.txt");
        QStringList args;
        // tftp-hpa takes the mode with -m and runs the put given with -c; atftp takes the local
        // and remote names with -l and -r.
        if (client == "tftp") {
            args << "-m" << mode << "127.0.0.1" << QString::number(port()) << "-c" << "put" << file.fileName() << name;
        } else {
            args << "--put" << "-l" << file.fileName() << "-r" << name;
            if (mode == "blksize")
                args << "--option" << "blksize 1428";
            args << "127.0.0.1" << QString::number(port());
        }
        QCOMPARE(runClient(client, args), 0);
        // QTRY keeps the event loop running while it waits, since the signal may arrive after the
        // client has exited.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), name);
        // The signal's second argument is the stored size, compared with the number of bytes the
        // client sent.
        QCOMPARE(received.at(0).at(1).toLongLong(), qint64(data.size()));
        QCOMPARE(readAll(path(name)), data);
        // Exactly one entry: no temporary or partial file is left beside the received one.
        QCOMPARE(entries(folder()), QStringList{name});
    }

    void oackAndLargeBlocks()
    {
        Client client;
        const QByteArray data = pattern(5000);
        // The unknown option is sent so that its absence from the OACK can be checked.
        const auto answer = client.request(port(), "sw_config.txt", "octet",
                                           {{"blksize", "1428"}, {"tsize", "5000"}, {"x-unknown", "1"}});
        QVERIFY(answer);
        // With options granted, the first answer is an OACK instead of ACK 0.
        QCOMPARE(answer->packet.opcode, Opcode::Oack);
        QCOMPARE(answer->packet.options, (std::vector<Tftp::Option>{{"blksize", "1428"}, {"tsize", "5000"}}));
        // The transfer runs on a port of its own, not on the listening one.
        QVERIFY(answer->fromPort != port());
        // 5000 bytes at 1428 per block are three full blocks and a last one of 716 bytes.
        QVERIFY(sendBlocks(client, answer->fromPort, data, 1428));
        QTRY_COMPARE(readAll(path("sw_config.txt")), data);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent folders") << QByteArray("../../etc/cron.d/x_config.txt");
        QTest::newRow("absolute") << QByteArray("/root/.ssh/authorized_keys");
        QTest::newRow("absolute config") << QByteArray("/tmp/a_config.txt");
        QTest::newRow("hidden") << QByteArray(".bashrc");
        QTest::newRow("hidden config") << QByteArray(".x_config.txt");
        QTest::newRow("subfolder") << QByteArray("sub/a_config.txt");
        QTest::newRow("backslash") << QByteArray("..\\a_config.txt");
        QTest::newRow("drive") << QByteArray("C:a_config.txt");
        QTest::newRow("dot") << QByteArray(".");
        QTest::newRow("dot dot") << QByteArray("..");
        QTest::newRow("control") << QByteArray("a\x01_config.txt");
        QTest::newRow("DEL") << QByteArray("a\x7f_config.txt");
        // 245 'a' plus the 11 bytes of "_config.txt" make 256, one over the 255 that acceptedNames
        // allows.
        QTest::newRow("256 bytes") << QByteArray(245, 'a').append("_config.txt");
        // Only names ending in _config.txt are taken, in any letter case.
        QTest::newRow("other name") << QByteArray("notes.txt");
        QTest::newRow("config not at the end") << QByteArray("a_config.txt.sh");
    }
    void refusedNames()
    {
        QFETCH(QByteArray, name);
        // refusal returns an empty string for an accepted name and a reason otherwise; the name
        // check and the server's answer are tested separately.
        QCOMPARE(TftpFileName::refusal(bytes(name)).empty(), false);
        Client client;
        QVERIFY(Client::isError(client.request(port(), bytes(name)), ErrorCode::AccessViolation));
        // No file, not even a temporary one, appears in the folder.
        QCOMPARE(entries(folder()), QStringList{});
    }

    void acceptedNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("any letter case") << QByteArray("Core1_CONFIG.TXT");
        QTest::newRow("255 bytes") << QByteArray(244, 'a').append("_config.txt");
        // Spaces and non-ASCII UTF-8 bytes are accepted as they are.
        QTest::newRow("blank and UTF-8") << QByteArray("Büro 2_Config.txt");
        // Nothing is required before the underscore.
        QTest::newRow("no system name") << QByteArray("_Config.txt");
    }
    void acceptedNames()
    {
        QFETCH(QByteArray, name);
        QCOMPARE(QString::fromStdString(TftpFileName::refusal(bytes(name))), QString());
        Client client;
        const auto answer = client.request(port(), bytes(name));
        QVERIFY(Client::isAck(answer, 0));
        // The five-byte body is a short block, so it ends the transfer at once.
        QVERIFY(sendBlocks(client, answer->fromPort, "text\n"));
        // decodeName turns the raw bytes into the file name as QDir lists it.
        QTRY_COMPARE(entries(folder()), QStringList{QFile::decodeName(name)});
    }

    // A link of the requested name is replaced, never written through.
    void linkNotFollowed()
    {
        QTemporaryDir outside;
        const QString victim = outside.filePath("victim");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        // The link sits in the receiver's folder under the name to be requested and points at a
        // file outside it.
        QVERIFY(QFile::link(victim, path("r1_config.txt")));
        Client client;
        const auto answer = client.request(port(), "r1_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        QVERIFY(sendBlocks(client, answer->fromPort, "hostname r1\n"));
        // QTRY waits until a regular file has taken the link's place under the same name.
        QTRY_VERIFY(!QFileInfo(path("r1_config.txt")).isSymLink());
        QCOMPARE(readAll(path("r1_config.txt")), QByteArray("hostname r1\n"));
        // The file outside keeps its original content.
        QCOMPARE(readAll(victim), QByteArray("keep"));
    }

    void sizeCap_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced with tsize") << true;
        QTest::newRow("found while receiving") << false;
    }
    void sizeCap()
    {
        QFETCH(bool, announced);
        TftpSettings settings;
        // 4096 bytes are exactly eight full 512-byte blocks.
        settings.maxBytes = 4096;
        startServer(settings);
        Client client;
        if (announced) {
            // With tsize the size is known at the request, so 4097 is refused with DiskFull before
            // any data is sent.
            QVERIFY(Client::isError(client.request(port(), "big_config.txt", "octet", {{"tsize", "4097"}}),
                                    ErrorCode::DiskFull));
        } else {
            const auto answer = client.request(port(), "big_config.txt");
            QVERIFY(Client::isAck(answer, 0));
            uint16_t block = 1;
            // Blocks 1 to 8 bring the total to 4096, still within the cap.
            for (; block <= 8; ++block)
                QVERIFY(Client::isAck(client.data(answer->fromPort, block, pattern(512)), block));
            // One byte over the cap.
            QVERIFY(Client::isError(client.data(answer->fromPort, block, pattern(1)), ErrorCode::DiskFull));
        }
        // In both cases the refused transfer leaves nothing in the folder.
        QTRY_COMPARE(entries(folder()), QStringList{});
    }

    // The peer repeats every block and loses some: each block is written
    // once and acknowledged again on every copy.
    void duplicateAndLostBlocks()
    {
        TftpSettings settings;
        // A short timeout makes the receiver repeat its ACK soon while the test waits for it.
        settings.timeoutMs = 150;
        startServer(settings);
        // 3172 bytes: six full blocks and a seventh of 100 bytes.
        const QByteArray data = pattern(512 * 6 + 100);
        Client client;
        const auto answer = client.request(port(), "dup_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        const quint16 transfer = answer->fromPort;
        for (uint16_t block = 1; block <= 7; ++block) {
            const QByteArray payload = data.mid((block - 1) * 512, 512);
            // Blocks 3 and 6 count as lost; the 3 s default wait of receive() is well past the 150
            // ms timeout.
            if (block % 3 == 0) {
                // This block is "lost": the receiver sends its last ACK again.
                QVERIFY(Client::isAck(client.receive(), uint16_t(block - 1)));
            }
            QVERIFY(Client::isAck(client.data(transfer, block, payload), block));
            // The second copy must get the same ACK; the comparison after the loop shows the block
            // was not written twice.
            QVERIFY(Client::isAck(client.data(transfer, block, payload), block));
        }
        QTRY_COMPARE(readAll(path("dup_config.txt")), data);
        // The last block again after the end: the final ACK again, the file unchanged.
        QVERIFY(Client::isAck(client.data(transfer, 7, data.mid(6 * 512)), 7));
        // Compared at once, without QTRY, because the duplicate must not change the finished file.
        QCOMPARE(readAll(path("dup_config.txt")), data);
    }

    // A packet from another port is not part of the transfer: ERROR 5 to
    // it, and the transfer goes on.
    void unknownTransferId()
    {
        // stranger binds a port of its own, so its packets come from a transfer ID the receiver
        // does not know.
        Client client, stranger;
        const auto answer = client.request(port(), "tid_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        QVERIFY(Client::isAck(client.data(answer->fromPort, 1, pattern(512)), 1));
        // The error goes back to stranger, and its payload must not enter the file.
        QVERIFY(Client::isError(stranger.data(answer->fromPort, 2, "evil"), ErrorCode::UnknownTransferId));
        // "end" is three bytes, a short block, so it completes the file as 512 pattern bytes
        // followed by "end".
        QVERIFY(Client::isAck(client.data(answer->fromPort, 2, "end"), 2));
        QTRY_COMPARE(readAll(path("tid_config.txt")), pattern(512) + "end");
    }

    // A peer that goes silent: the last ACK is sent again a bounded number
    // of times, then the transfer is given up without leaving a file.
    void silentPeerGivenUp()
    {
        TftpSettings settings;
        settings.timeoutMs = 100;
        settings.maxTries = 3;
        startServer(settings);
        QSignalSpy failed(m_server.get(), &TftpServer::transferFailed);
        Client client;
        const auto answer = client.request(port(), "gone_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        QVERIFY(Client::isAck(client.data(answer->fromPort, 1, pattern(512)), 1));
        int repeats = 0;
        // Counts the repeated ACK 1s until none arrives within a second; a receive() that returns
        // nothing ends the loop.
        while (Client::isAck(client.receive(1000), 1))
            ++repeats;
        // With maxTries 3, two repeats are expected: the first ACK 1, already taken by data(),
        // counts as the first try.
        QCOMPARE(repeats, settings.maxTries - 1);
        // transferFailed is emitted once, when the receiver gives up.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(entries(folder()), QStringList{});
    }

    void peerErrorDropsFile()
    {
        Client client;
        const auto answer = client.request(port(), "abort_config.txt");
        QVERIFY(Client::isAck(client.data(answer->fromPort, 1, pattern(512)), 1));
        // The peer cancels mid-transfer; the test does not wait for an answer.
        client.sendTo(answer->fromPort, Tftp::makeError(ErrorCode::NotDefined, "cancelled"));
        // The half-received data must be removed.
        QTRY_COMPARE(entries(folder()), QStringList{});
    }

    // While a slow peer sends, the name does not exist; then it holds the
    // whole file at once.
    void slowSenderNeverShowsPartialFile()
    {
        Client client;
        // 1543 bytes: three full blocks and a fourth of 7 bytes that ends the transfer.
        const QByteArray data = pattern(512 * 3 + 7);
        const auto answer = client.request(port(), "slow_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        for (uint16_t block = 1; block <= 4; ++block) {
            // Checked before every block, including the fourth, when three blocks have already
            // arrived.
            QVERIFY(!QFile::exists(path("slow_config.txt")));
            QTest::qWait(150); // the peer's pause between blocks
            QVERIFY(Client::isAck(client.data(answer->fromPort, block, data.mid((block - 1) * 512, 512)), block));
        }
        QTRY_COMPARE(readAll(path("slow_config.txt")), data);
        // Only the final name is present; no temporary file is left.
        QCOMPARE(entries(folder()), QStringList{"slow_config.txt"});
    }

    void twoUploadsAtOnce()
    {
        Client first, second;
        // Different seeds, so a block sent into the wrong file would change its content.
        const QByteArray a = pattern(3000, 1), b = pattern(2500, 2);
        const auto answerA = first.request(port(), "a_config.txt");
        const auto answerB = second.request(port(), "b_config.txt");
        // Both requests are answered before any data is sent, so the two transfers are open
        // together.
        QVERIFY(Client::isAck(answerA, 0) && Client::isAck(answerB, 0));
        QVERIFY(answerA->fromPort != answerB->fromPort);
        // The blocks alternate between the peers, and the condition stops each one past its end. a
        // (3000 bytes) takes six blocks, the sixth of 440 bytes. b (2500 bytes) takes five, the
        // fifth of 452 bytes; its block 6 is skipped because 2560 > 2500.
        for (uint16_t block = 1; block <= 6; ++block) {
            if ((block - 1) * 512 <= a.size())
                QVERIFY(Client::isAck(first.data(answerA->fromPort, block, a.mid((block - 1) * 512, 512)), block));
            if ((block - 1) * 512 <= b.size())
                QVERIFY(Client::isAck(second.data(answerB->fromPort, block, b.mid((block - 1) * 512, 512)), block));
        }
        QTRY_COMPARE(readAll(path("a_config.txt")), a);
        QTRY_COMPARE(readAll(path("b_config.txt")), b);
    }

    // A repeated request of a transfer under way starts nothing new.
    void repeatedRequestIgnored()
    {
        Client client;
        const auto answer = client.request(port(), "rep_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        // The same name, from the same client port, to the same listening port as the first
        // request.
        client.sendTo(port(), Tftp::makeRequest(Opcode::Wrq, "rep_config.txt", "octet"));
        // Neither a second ACK 0 nor an error comes back within 300 ms.
        QVERIFY(!client.receive(300));
        // The original transfer still accepts data; the one-byte block ends it.
        QVERIFY(Client::isAck(client.data(answer->fromPort, 1, "x"), 1));
    }

    void otherRequestsRefused_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("code");
        const std::string rrq = Tftp::makeRequest(Opcode::Rrq, "a_config.txt", "octet");
        const std::string mail = Tftp::makeRequest(Opcode::Wrq, "a_config.txt", "mail");
        // A read request is refused with AccessViolation, since the receiver takes only writes.
        QTest::newRow("read request") << QByteArray::fromStdString(rrq) << int(ErrorCode::AccessViolation);
        // mail mode is refused as an illegal operation, unlike octet and netascii.
        QTest::newRow("mail mode") << QByteArray::fromStdString(mail) << int(ErrorCode::IllegalOperation);
        // DATA sent to the listening port rather than a transfer port is illegal.
        QTest::newRow("stray data") << QByteArray("\0\3\0\1x", 5) << int(ErrorCode::IllegalOperation);
        // An opcode that does not parse also gets IllegalOperation.
        QTest::newRow("garbage") << QByteArray("\xff\xff\xff\xff", 4) << int(ErrorCode::IllegalOperation);
    }
    void otherRequestsRefused()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, code);
        Client client;
        client.sendTo(port(), bytes(datagram));
        QVERIFY(Client::isError(client.receive(), ErrorCode(code)));
        QCOMPARE(entries(folder()), QStringList{});
    }

    void realClientReadRefused()
    {
        // The file already in the folder is what the read must not deliver.
        QFile file(path("x_config.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret");
        file.close();
        QTemporaryDir elsewhere;
        // The exit code is not checked; the refusal is read from the client's output.
        runClient("tftp", {"127.0.0.1", QString::number(port()), "-c", "get", "x_config.txt",
                           elsewhere.filePath("copy")});
        // tftp-hpa prints the TFTP error code it received; code 2 is access violation.
        QVERIFY(m_clientOutput.contains("Error code 2"));
        // The copy is either empty or missing, and readAll returns empty for both.
        QCOMPARE(readAll(elsewhere.filePath("copy")), QByteArray());
    }

    void portTaken()
    {
        TftpSettings settings;
        settings.folder = folder();
        settings.address = QHostAddress::LocalHost;
        // This is the port of the receiver started in init(), which still holds it.
        settings.port = port();
        TftpServer second(settings);
        QVERIFY(!second.listen());
        QVERIFY(!second.isListening());
        // The error text names the port that could not be bound.
        QVERIFY(second.errorString().contains(QString::number(port())));
    }

    // Listening on every address, a transfer answers from the address the
    // request was sent to, as a peer on another network expects.
    void answersFromTheAddressAsked()
    {
        TftpSettings settings;
        settings.folder = folder();
        // Bound to every IPv4 address, so the address a request was sent to is not fixed by the
        // bind.
        settings.address = QHostAddress::AnyIPv4;
        settings.port = 0;
        // Replaces the receiver started in init().
        m_server = std::make_unique<TftpServer>(settings);
        QVERIFY(m_server->listen());
        TftpTestClient client(QHostAddress("127.0.0.2"));
        const auto answer = client.request(port(), "any_config.txt");
        QVERIFY(Client::isAck(answer, 0));
        QCOMPARE(answer->fromAddress, QHostAddress("127.0.0.2"));
    }

    // Stopping the receiver mid-transfer leaves no file behind.
    void stopDropsUnfinished()
    {
        Client client;
        const auto answer = client.request(port(), "cut_config.txt");
        QVERIFY(Client::isAck(client.data(answer->fromPort, 1, pattern(512)), 1));
        // After one block the folder holds one entry, the temporary file, whose name the test does
        // not check.
        QCOMPARE(entries(folder()).size(), 1); // the temporary file
        // Destroying the receiver removes the entry at once; the next check has no QTRY.
        m_server.reset();
        QCOMPARE(entries(folder()), QStringList{});
    }
};

// Runs the tests with a QCoreApplication, whose event loop QTRY_* and QSignalSpy rely on.
QTEST_GUILESS_MAIN(TestTftpReceiver)
#include "test_tftpreceiver.moc"
