// Damaged and hostile .xls files: each one is refused with a clear reason
// or gives the cells it really holds, quickly and in little memory, and
// files over the size limit are refused before they are read.
#include "biffbuilder.h"

#include "platform/workbook/workbook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>

using namespace BiffBuilder;

namespace {

// The peak memory of this process so far, in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss only grows, so a difference between two readings is growth above the highest peak
    // so far, not total use.
    return usage.ru_maxrss;
}

// A small table as an interface-table workbook holds it.
const QStringList Strings{"Port", "Gi0/1", "up"};
// Each entry is "row,column=text" with zero-based indices. The number 48 is expected back as the
// text "48".
const QStringList Cells{"0,0=Port", "1,0=Gi0/1", "1,1=up", "1,2=48"};

QByteArray cells()
{
    // Cell A1 refers to string 0, A2 to string 1 and B2 to string 2, and C2 holds a number. The
    // string tests below rely on this order.
    return labelSst(0, 0, 0) + labelSst(1, 0, 1) + labelSst(1, 1, 2) + number(1, 2, 48);
}

QByteArray table()
{
    return file(stream(sst(Strings), {dimensions(0, 2, 0, 3) + cells()}));
}

// The directory entry of the stream or storage named name.
qsizetype entryOffset(const QByteArray &document, const QString &name)
{
    QByteArray utf16;
    for (QChar c : name)
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    // The name is written as UTF-16LE by taking each character's low byte plus a zero byte, then
    // the two-byte terminator is added. The name must be Latin-1 and present in the document.
    return document.indexOf(utf16 + QByteArray(2, '\0'));
}

QByteArray withNameLength(QByteArray document, const QString &entry, quint16 length)
{
    // The name length field lies 0x40 bytes into the directory entry.
    qToLittleEndian(length, document.data() + entryOffset(document, entry) + 0x40);
    return document;
}

// Points the FAT entry of a sector at another sector (itself for a loop).
QByteArray withFatLink(QByteArray document, quint32 sector, quint32 next)
{
    // The header lists the first FAT sector at 0x4C. Sector n starts at (n + 1) * 512 because the
    // 512-byte header comes first, and each FAT entry is 4 bytes.
    const quint32 fatSector = qFromLittleEndian<quint32>(document.constData() + 0x4C);
    qToLittleEndian(next, document.data() + (fatSector + 1) * 512 + 4 * sector);
    return document;
}

QByteArray withHeaderField(QByteArray document, qsizetype offset, quint32 value, int size = 4)
{
    if (size == 2)
        qToLittleEndian(quint16(value), document.data() + offset);
    else
        qToLittleEndian(value, document.data() + offset);
    return document;
}

} // namespace

class TestHostileWorkbooks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileFiles_data();
    void hostileFiles();
    void largeFilesRefusedUnread();
};

void TestHostileWorkbooks::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // a part of the reason; empty: the file reads
    QTest::addColumn<QStringList>("cells"); // "row,column=text" of every cell read
    QTest::addColumn<QSize>("size");        // columns x rows of the used range

    // An invalid QSize is used where a row expects a refusal, since the size is only compared when
    // the file reads.
    const QSize none;
    const QSize tableSize(3, 2);
    QTest::newRow("the table itself") << table() << "" << Cells << tableSize;

    // A ROW record whose type and length bytes were changed into those of
    // an empty DIMENSIONS record: its body is read as records, one of which
    // swallows the cells behind it.
    {
        QByteArray body = dimensions(0, 2, 0, 3) + rowRecord(0, 3) + rowRecord(1, 3) + cells();
        const qsizetype row = body.indexOf(rowRecord(0, 3));
        // The type and length are little-endian, so only their low bytes change: 0x08 becomes 0x00
        // and 16 becomes 0.
        body[row] = 0x00;     // type 0x0208 -> 0x0200
        body[row + 2] = 0x00; // length 16 -> 0
        // With and without padding after the stream, the same damage is expected to give different
        // reasons, so both paths are covered.
        QTest::newRow("ROW record turned into an empty DIMENSIONS record")
            << file(stream(sst(Strings), {body})) << "its first worksheet has no end" << QStringList() << none;
        QTest::newRow("the same, without padding after the sheet")
            << file(stream(sst(Strings), {body}), true) << "a record runs past the end" << QStringList() << none;
    }

    // String tables whose records fall out of step with the strings.
    {
        // The header claims 3 strings. "Port" is whole, and the second string is the one each case
        // below damages.
        const QByteArray head = u32(3) + u32(3) + unicodeString("Port");
        // The string claims 300 characters but holds 5, and the record after it has type 0x00FF
        // rather than CONTINUE (0x003C).
        const QByteArray missingContinue =
            record(0x00FC, head + u16(300) + char(0) + QByteArray("Gi0/1")) + record(0x00FF, u16(8));
        QTest::newRow("shared string running on into a missing CONTINUE")
            << file(stream(missingContinue, {cells()})) << "shared string 2 of 3 is cut short" << QStringList()
            << none;
        // The string claims 10 characters and holds 4. The CONTINUE record starts a new whole
        // string instead of the other 6.
        const QByteArray nextStringInContinue = record(0x00FC, head + u16(10) + char(0) + QByteArray("Gi0/"))
                                                + record(0x003C, unicodeString("up"));
        QTest::newRow("CONTINUE holding the next string instead of the rest")
            << file(stream(nextStringInContinue, {cells()})) << "shared string 2 of 3 is cut short"
            << QStringList() << none;
        // Three wide characters are claimed, but "G\0i" is one and a half. The CONTINUE record
        // brings an option byte and then the other half of 'i', so a character straddles the two
        // records.
        const QByteArray splitCharacter = record(0x00FC, head + u16(3) + char(1) + QByteArray("G\0i", 3))
                                          + record(0x003C, QByteArray("\x01\0" "0\0", 4));
        QTest::newRow("wide character split between two records")
            << file(stream(splitCharacter, {cells()})) << "shared string 2 of 3 is cut short" << QStringList()
            << none;
        // The table claims 9 strings but holds only "Port". A2 (row 1, column 0) uses index 1,
        // which the message reports one-based as string 2.
        const QByteArray fewerStrings = record(0x00FC, u32(9) + u32(9) + unicodeString("Port"));
        QTest::newRow("cell referring past the strings there are")
            << file(stream(fewerStrings, {cells()})) << "cell A2 refers to shared string 2, but there are 1"
            << QStringList() << none;
    }

    // Compound-document damage.
    QTest::newRow("workbook entry with name length 0xFFFF")
        << withNameLength(table(), "Workbook", 0xFFFF) << "" << Cells << tableSize;
    QTest::newRow("root entry with name length 0xFFFF")
        << withNameLength(table(), "Root Entry", 0xFFFF) << "" << Cells << tableSize;
    QTest::newRow("workbook entry with name length 0")
        << withNameLength(table(), "Workbook", 0) << "" << Cells << tableSize;
    {
        const QByteArray document = table();
        // 0x30 in the header holds the first directory sector, which is made to point at itself.
        const quint32 directory = qFromLittleEndian<quint32>(document.constData() + 0x30);
        QTest::newRow("directory sectors in a loop")
            << withFatLink(document, directory, directory) << "run in a circle" << QStringList() << none;
        // The workbook stream's start sector is 0x74 into its directory entry.
        const quint32 start =
            qFromLittleEndian<quint32>(document.constData() + entryOffset(document, "Workbook") + 0x74);
        // The table records take under 512 bytes and fit in the first sector. The loop only joins
        // padding sectors, and the table is expected to read whole.
        QTest::newRow("workbook stream sectors in a loop")
            << withFatLink(document, start + 1, start + 1) << "" << Cells << tableSize;
        QTest::newRow("workbook stream chain into nowhere")
            << withFatLink(document, start, 0x7FFFFFFF) << "continues past the end of the file" << QStringList()
            << none;
        // The FAT sector count sits at 0x2C; 0xFFFFFFFF must be refused by its value, not by
        // trying to read that many sectors.
        QTest::newRow("4 billion FAT sectors claimed")
            << withHeaderField(document, 0x2C, 0xFFFFFFFF) << "claims 4294967295 FAT sectors" << QStringList()
            << none;
        // More than 109 FAT sectors need DIFAT sectors to list the rest.
        QByteArray padded = document + QByteArray(120 * 512, '\0');
        padded = withHeaderField(padded, 0x2C, 115);
        QTest::newRow("FAT list running on into a missing DIFAT sector")
            << withHeaderField(padded, 0x44, 0xFFFFFFFE) << "list of FAT sectors is broken" << QStringList() << none;
        QTest::newRow("FAT list in a DIFAT sector cut short")
            << withHeaderField(padded.chopped(100), 0x44, quint32(padded.size() / 512 - 2))
            << "list of FAT sectors lies past the end of the file" << QStringList() << none;
        QTest::newRow("FAT list naming free sectors")
            << withHeaderField(padded, 0x44, quint32(padded.size() / 512 - 3)) << "a FAT sector lies past the end"
            << QStringList() << none;
        // The sector shift at 0x1E is 2 bytes; 13 means 2^13 = 8192-byte sectors.
        QTest::newRow("sector size of 8192 bytes")
            << withHeaderField(document, 0x1E, 13, 2) << "sector sizes" << QStringList() << none;
        QTest::newRow("workbook stream larger than the file")
            << withHeaderField(document, entryOffset(document, "Workbook") + 0x78, 0xFFFFFFF0)
            << "claims 4294967280 bytes" << QStringList() << none;
    }

    // Sheets as large as the format allows: only the cells there are cost
    // memory, and only the first sheet is read.
    {
        QList<QByteArray> sheets;
        for (int i = 0; i < 16; ++i)
            sheets << dimensions(0, 65536, 0, 256) + labelSst(65535, 255, 0);
        QTest::newRow("16 sheets with a cell at IV65536")
            << file(stream(sst(Strings), sheets)) << "" << QStringList{"65535,255=Port"} << QSize(256, 65536);
    }
    QTest::newRow("DIMENSIONS of 4294967295 rows and no columns")
        << file(stream(sst(Strings), {dimensions(0, 0xFFFFFFFF, 0, 0) + cells()})) << "" << Cells << tableSize;

    // BIFF damage.
    QTest::newRow("cell beyond column IV")
        << file(stream(sst(Strings), {labelSst(0, 300, 0)})) << "column 301, beyond the 256" << QStringList()
        << none;
    QTest::newRow("row of numbers longer than its record says")
        << file(stream({}, {record(0x00BD, u16(0) + u16(0) + u16(15) + u32(0x2) + u16(200))}))
        << "the numbers of row 1 do not fit" << QStringList() << none;
    QTest::newRow("password protected")
        << file(stream(record(0x002F, u16(1) + QByteArray(52, 'x')), {cells()})) << "password protected"
        << QStringList() << none;
    {
        QByteArray old = stream(sst(Strings), {cells()});
        // Bytes 4 and 5 are the version field of the first BOF, just after its 4-byte header.
        old[4] = 0x00; // BIFF version 0x0600 -> 0x0500
        old[5] = 0x05;
        QTest::newRow("Excel 5.0 workbook") << file(old) << "older than Excel 97" << QStringList() << none;
    }
    QTest::newRow("sheet list pointing past the stream")
        << file(stream({}, {}) .chopped(4) + record(0x0085, u32(0x10000) + u16(0) + char(1) + char(0) + "S") + eof())
        << "not where the sheet list says" << QStringList() << none;
    QTest::newRow("only a chart sheet")
        << file(bof(0x0005) + record(0x0085, u32(0) + char(0) + char(2) + char(1) + char(0) + "C") + eof())
        << "no worksheet" << QStringList() << none;
    QTest::newRow("sheet without its end")
        << file(stream(sst(Strings), {cells()}).chopped(4), true) << "its first worksheet has no end"
        << QStringList() << none;
    QTest::newRow("globals record running past the stream")
        << file(bof(0x0005) + u16(0x00FC) + u16(2000) + QByteArray(100, 'x'), true) << "runs past the end"
        << QStringList() << none;
    QTest::newRow("cell format record too short")
        << file(stream(record(0x00E0, u16(0)), {cells()})) << "cell format record is too short" << QStringList()
        << none;
    // mid(20) removes the 20-byte globals BOF, so the stream opens with the sheet entry.
    QTest::newRow("no workbook globals") << file(stream({}, {cells()}).mid(20)) << "does not start with the workbook globals"
                                         << QStringList() << none;
}

void TestHostileWorkbooks::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, cells);
    QFETCH(QSize, size);
    QVERIFY(!bytes.isEmpty());

    // Each case must finish in under a second and raise peak memory by under 8 MB, so hostile
    // sizes cannot force large allocations.
    const long peakBefore = peakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const WorkbookReadResult read = readWorkbookData(bytes, QStringLiteral("hostile.xls"));
    const qint64 elapsed = clock.elapsed();
    const long grownKilobytes = peakKilobytes() - peakBefore;
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    QVERIFY2(grownKilobytes < 8 * 1024, qPrintable(QString::number(grownKilobytes)));

    if (!error.isEmpty()) {
        // Only part of the reason is matched, but the whole message must carry the file name
        // prefix and leave the sheet empty.
        QVERIFY2(!read.ok() && read.error.contains(error), qPrintable(read.error));
        QVERIFY(read.error.startsWith(QStringLiteral("Cannot read \"hostile.xls\": ")));
        QVERIFY(read.sheet.isEmpty());
        return;
    }
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(QSize(read.sheet.columnCount(), read.sheet.rowCount()), size);
    QStringList got;
    // Only the listed cells are looked up, so cells beyond them are not checked. The size
    // comparison before this guards the range.
    for (const QString &expected : cells) {
        const int row = expected.section(u',', 0, 0).toInt();
        const int column = expected.section(u',', 1).section(u'=', 0, 0).toInt();
        got << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(read.sheet.cell(row, column));
    }
    QCOMPARE(got, cells);
}

// A file over the limit is refused by its size, without being read: a
// sparse file of that size costs neither disk nor time.
void TestHostileWorkbooks::largeFilesRefusedUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The real table comes first; resizing then adds zero bytes after it without writing them.
    QVERIFY(file.write(table()) > 0);
    QVERIFY(file.resize(MaxWorkbookFileSize + 1));
    file.close();
    const long peakBefore = peakKilobytes();
    const WorkbookReadResult read = readWorkbook(path);
    QVERIFY2(read.error.contains(QStringLiteral("more than the 32.0 MB a workbook may have")), qPrintable(read.error));
    // Being refused before reading must also mean no buffer of the file's size was made.
    QVERIFY(peakKilobytes() - peakBefore < 4 * 1024);

    // Exactly at the limit the file is accepted, so the limit itself is allowed and only larger
    // files are refused.
    QVERIFY(file.resize(MaxWorkbookFileSize));
    const WorkbookReadResult atLimit = readWorkbook(path);
    QVERIFY2(atLimit.ok(), qPrintable(atLimit.error)); // the zeros after the document are never read
    QCOMPARE(atLimit.sheet.cell(1, 1), QStringLiteral("up"));
}

QTEST_GUILESS_MAIN(TestHostileWorkbooks)
#include "test_hostileworkbooks.moc"
