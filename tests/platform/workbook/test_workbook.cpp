/*
 * Tests a reader and writer for the legacy .xls workbook format by saving tables, reading them
 * back and checking the saved bytes record by record. Most tests either go through saveTable or
 * WorkbookWriter and then readWorkbook, or build workbooks by hand with BiffBuilder and parse them
 * with readWorkbookData. checkStructure scans the raw records with BiffRecordScan to check sizes,
 * the sheet offset and the shared-string index. External Python scripts generate a reference file
 * written by xlwt and dump what xlrd reads. LibreOffice Calc, where present, converts the saved
 * file to CSV for a third comparison. All files live in one temporary directory created per test
 * run.
 */
#include "platform/workbook/compounddocument.h"
#include "platform/workbook/workbook.h"

#include "biffbuilder.h"
#include "biffrecordscan.h"
#include "workbooktables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Saves tables as .xls and reads them back, checks the file's records, the
// errors, and that xlwt's files read and xlrd reads ours.
class TestWorkbook final : public QObject
{
    Q_OBJECT

private:
    // Joins a bare file name onto the temporary directory, so every file a test writes is removed
    // along with that directory.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void compareSheet(const WorkbookSheet &sheet, const Table &table);
    void checkStructure(const QString &file, const Table &table);

    // Its validity is checked once in initTestCase; if it failed, every path() would point
    // nowhere.
    QTemporaryDir m_dir;
    // Written once by the xlwt script in initTestCase, then shared by readErrors_data,
    // readsXlwtWorkbook and libreOfficeReadsOurWorkbook, which only read it.
    QString m_xlwtFile;

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void stringsAcrossRecords_data();
    void stringsAcrossRecords();
    void largeTable();
    void usedRange_data();
    void usedRange();
    void readErrors_data();
    void readErrors();
    void truncatedAnywhere();
    void saveErrors_data();
    void saveErrors();
    void saveReplacesExistingFile();
    void readsXlwtWorkbook_data();
    void readsXlwtWorkbook();
    void xlrdReadsOurWorkbook_data();
    void xlrdReadsOurWorkbook();
    void libreOfficeReadsOurWorkbook();
    void fitsChecksWithoutWriting();
    void formattedBlankCells_data();
    void formattedBlankCells();
    void cellKinds_data();
    void cellKinds();
};

// QTest runs this before any data function, so m_xlwtFile exists by the time readErrors_data
// copies it; a failing script aborts the whole run.
void TestWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_xlwtFile = path(QStringLiteral("xlwt.xls"));
    QByteArray output;
    QString error;
    QVERIFY2(runScript(QStringLiteral("write_xlwt.py"), {m_xlwtFile}, &output, &error),
             qPrintable(error));
}

// Requires the sheet's size to equal the table's used size, every cell inside it to match, and
// cells just past it to read as empty; QFAIL reports the first mismatching cell with both texts.
void TestWorkbook::compareSheet(const WorkbookSheet &sheet, const Table &table)
{
    const auto [rows, columns] = usedSize(table);
    QCOMPARE(sheet.rowCount(), rows);
    QCOMPARE(sheet.columnCount(), columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (sheet.cell(r, c) != cellAt(table, r, c))
                QFAIL(qPrintable(QStringLiteral("cell (%1, %2): got \"%3\", expected \"%4\"")
                                     .arg(r).arg(c).arg(sheet.cell(r, c), cellAt(table, r, c))));
    // Probing one row and one column beyond the used range checks that out-of-range lookups yield
    // an empty string rather than stale data.
    QCOMPARE(sheet.cell(rows, 0), QString());
    QCOMPARE(sheet.cell(0, columns), QString());
}

// Checks what a lenient reader would not: record sizes, the sheet offset in
// BOUNDSHEET, the shared strings as stored and the EXTSST index into them.
void TestWorkbook::checkStructure(const QString &file, const Table &table)
{
    BiffRecordScan scan;
    QString error;
    QVERIFY2(scan.load(file, &error), qPrintable(error));
    // Compound files keep streams under 4096 bytes in the mini stream, so this asserts the writer
    // always pads the workbook into a regular stream.
    QVERIFY(scan.stream().size() >= 4096);
    for (const BiffRecord &record : scan.records())
        QVERIFY2(record.data.size() <= 8224, qPrintable(QString::number(record.type, 16)));

    qsizetype sheetOffset = -1;
    // With one sheet there is one such record; its first four bytes hold the stream offset of that
    // sheet's start record.
    for (const BiffRecord &record : scan.records())
        if (record.type == 0x0085)
            sheetOffset = qFromLittleEndian<quint32>(record.data.constData());
    // Both a zero offset and one whose 8-byte header would run off the stream are rejected before
    // mid() is used.
    QVERIFY(sheetOffset > 0 && sheetOffset + 8 <= scan.stream().size());
    const QByteArray sheetBof = scan.stream().mid(sheetOffset, 8);
    // The record found at the offset must be a start record of type 0x0809 whose word at byte 6 is
    // 0x0010, proving the offset points exactly at the sheet.
    QCOMPARE(qFromLittleEndian<quint16>(sheetBof.constData()), quint16(0x0809));
    QCOMPARE(qFromLittleEndian<quint16>(sheetBof.constData() + 6), quint16(0x0010));

    BiffSharedStringDump sst;
    QVERIFY2(decodeSharedStrings(scan.records(), &sst, &error), qPrintable(error));
    QStringList expected; // distinct texts in row-major order of first use
    QSet<QString> seen;
    for (const QStringList &row : table)
        for (const QString &text : row)
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text);
                expected << text;
            }
    // The comparison is order-sensitive, so the writer must assign string indexes in first-use
    // order, not sorted or hashed.
    QCOMPARE(sst.strings, expected);
    QVERIFY(sst.bucketSize >= 8);
    // One index entry per started bucket: with 30 strings and a bucket size of 8, (30 + 7) / 8
    // gives 4 entries.
    QCOMPARE(sst.buckets.size(), (expected.size() + sst.bucketSize - 1) / sst.bucketSize);
    // Bucket size must grow for large string counts so the index never exceeds 128 entries.
    QVERIFY(sst.buckets.size() <= 128);
    for (int b = 0; b < sst.buckets.size(); ++b) {
        const auto [streamOffset, recordOffset] = sst.buckets[b];
        // Each entry's stream offset must land on the first string of its bucket, using the
        // decoder's recorded start of string b * bucketSize.
        QCOMPARE(qsizetype(streamOffset), sst.starts[b * sst.bucketSize]);
        // Subtracting the offset inside the record from the stream offset should land on that
        // record's header, whose type must be 0x00FC or the 0x003C continuation.
        const quint16 recordType =
            qFromLittleEndian<quint16>(scan.stream().constData() + streamOffset - recordOffset);
        QVERIFY(recordType == 0x00FC || recordType == 0x003C);
    }
}

void TestWorkbook::roundTrip_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<bool>("wrap");

    // Column counts around 10 and the wrap flag on and off exercise different layouts of the same
    // generated interface table.
    QTest::newRow("8 columns") << interfaceTable(30, 8) << true;
    QTest::newRow("10 columns") << interfaceTable(30, 10) << true;
    QTest::newRow("11 columns, no wrap") << interfaceTable(30, 11) << false;
    QTest::newRow("empty cells in the middle")
        << Table{{"a", "", "c"}, {"", "", ""}, {"", "e", ""}, {"f", "", "g"}} << true;
    QTest::newRow("empty trailing row and column")
        << Table{{"a", "b", ""}, {"c", "d", ""}, {"", "", ""}} << true;
    QTest::newRow("repeated texts share strings")
        << Table{{"up", "up", "down"}, {"down", "up", "up"}} << true;
    QTest::newRow("line feeds and blanks kept")
        << Table{{"\n", " x ", "a\n\nb\n"}, {"\t", "line1\r\nline2", "  "}} << true;
    QTest::newRow("non-ASCII and surrogate pairs")
        << Table{{"é", "€", "Коммутатор"}, {"日本語", "😀 up", "ß\u00A0µ"}} << true;
    QTest::newRow("spreadsheet look-alikes stay text")
        << Table{{"48", "2.5", "=A1+1"}, {"TRUE", "#N/A", "0012"}} << false;
}

void TestWorkbook::roundTrip()
{
    QFETCH(Table, table);
    QFETCH(bool, wrap);
    const QString file = path(QStringLiteral("roundtrip.xls"));
    QString error;
    // Every row saves, reads back, compares cell by cell and then checks the raw structure of the
    // same file.
    QVERIFY2(saveTable(table, file, wrap, &error), qPrintable(error));
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    compareSheet(read.sheet, table);
    checkStructure(file, table);
}

void TestWorkbook::stringsAcrossRecords_data()
{
    QTest::addColumn<Table>("table");

    // The first SST record has 8216 bytes for strings; a leading ASCII
    // string of 8213 - n characters leaves n bytes for the next one.
    const auto after = [](int left, const QString &next) {
        // Each string costs 3 header bytes plus its characters; with left = 2, the first takes 3 +
        // 8211 = 8214 of 8216 bytes, leaving 2 bytes, too few for the next header.
        return Table{{QString(8213 - left, u'a'), next, QStringLiteral("tail")}};
    };
    // From 0 to 5 bytes left, the boundary falls before, inside or just after the next ASCII
    // string's 3-byte header.
    for (int left : {0, 1, 2, 3, 4, 5})
        QTest::addRow("ASCII string with %d bytes left", left) << after(left, QString(40, u'b'));
    // With 3 to 8 bytes left, the header fits and 0 to 5 bytes of UTF-16 text follow, so odd
    // counts put the record boundary inside a character.
    for (int left : {3, 4, 5, 6, 7, 8})
        QTest::addRow("UTF-16 string with %d bytes left", left) << after(left, QString(40, u'Ж'));
    // After the 3-byte header, 7, 9 and 11 bytes left give 4, 6 and 8 bytes, i.e. 2, 3 and 4
    // UTF-16 units; with 9 the byte-level boundary falls between the two halves of a surrogate
    // pair.
    for (int left : {7, 9, 11})
        QTest::addRow("surrogate pairs with %d bytes left", left) << after(left, QString::fromUtf8("😀").repeated(20));
    // 16000 ASCII characters overflow the first record's 8216 bytes once, while 20000 need a
    // second continuation as well.
    QTest::newRow("ASCII string over two records") << Table{{QString(16000, u'x'), "y"}};
    QTest::newRow("UTF-16 string over two records") << Table{{QString(8000, u'Ж'), "y"}};
    QTest::newRow("ASCII string over three records") << Table{{QString(20000, u'x'), "y"}};
    // 32767 characters is the longest text a cell may hold; in UTF-16 it alone fills several
    // continuation records.
    QTest::newRow("longest cell text") << Table{{QString(32767, u'Ж')}};
    QTest::newRow("longest texts, one after the other")
        << Table{{QString(32767, u'x'), QString(32767, u'Ж'), QString(32767, u'y')}};
}

void TestWorkbook::stringsAcrossRecords()
{
    QFETCH(Table, table);
    const QString file = path(QStringLiteral("continued.xls"));
    QString error;
    // Structure is checked before reading so a malformed split is reported as a layout error
    // rather than as a cell mismatch.
    QVERIFY2(saveTable(table, file, true, &error), qPrintable(error));
    checkStructure(file, table);
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    compareSheet(read.sheet, table);
}

void TestWorkbook::largeTable()
{
    // 5000 rows by 11 columns is large enough that timings logged below show any quadratic
    // slowdown in save or read.
    const Table table = interfaceTable(5000, 11);
    const QString file = path(QStringLiteral("large.xls"));
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY2(saveTable(table, file, true, &error), qPrintable(error));
    const qint64 saveMs = timer.restart();
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    qInfo("5000 x 11: saved in %lld ms, read in %lld ms", saveMs, timer.elapsed());
    compareSheet(read.sheet, table);

    BiffRecordScan scan;
    QVERIFY(scan.load(file, &error));
    BiffSharedStringDump sst;
    QVERIFY2(decodeSharedStrings(scan.records(), &sst, &error), qPrintable(error));
    // At least 100 continuation records confirms the shared strings really span many records, so
    // the split logic is exercised in bulk.
    QVERIFY2(sst.continueRecords >= 100, qPrintable(QString::number(sst.continueRecords)));
    checkStructure(file, table);
}

void TestWorkbook::usedRange_data()
{
    QTest::addColumn<QList<QPoint>>("cells"); // (column, row) of each non-empty cell
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("no cells") << QList<QPoint>{} << 0 << 0;
    QTest::newRow("only A1") << QList<QPoint>{{0, 0}} << 1 << 1;
    QTest::newRow("only C5 counts from A1") << QList<QPoint>{{2, 4}} << 5 << 3;
    QTest::newRow("ragged rows") << QList<QPoint>{{0, 0}, {7, 1}, {2, 9}} << 10 << 8;
    // 65535 and 255 are the last zero-based row and column the format allows, giving used sizes of
    // 65536 and 256.
    QTest::newRow("last row of the format") << QList<QPoint>{{0, 65535}} << 65536 << 1;
    QTest::newRow("last column of the format") << QList<QPoint>{{255, 0}} << 1 << 256;
    // One far corner cell spans the whole grid; only the two values are kept.
    QTest::newRow("first and far corner cells") << QList<QPoint>{{0, 0}, {255, 65535}} << 65536 << 256;
}

void TestWorkbook::usedRange()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, rows);
    QFETCH(int, columns);
    WorkbookWriter writer;
    // QPoint holds (column, row), so y() is passed as the row and x() as the column.
    for (const QPoint &cell : cells)
        writer.setCell(cell.y(), cell.x(), QStringLiteral("R%1C%2").arg(cell.y()).arg(cell.x()));
    // A cleared cell beyond the others must not count.
    writer.setCell(rows + 3, columns + 3, QStringLiteral("gone"));
    // Clearing with an empty string must drop the cell; for the far-corner rows this cell lies
    // beyond the format, so a successful save also proves cleared cells are not range-checked.
    writer.setCell(rows + 3, columns + 3, QString());
    const QString file = path(QStringLiteral("range.xls"));
    QString error;
    QVERIFY2(writer.save(file, &error), qPrintable(error));

    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.sheet.rowCount(), rows);
    QCOMPARE(read.sheet.columnCount(), columns);
    // Each written text must read back at its exact position, compared with what the writer still
    // holds.
    for (const QPoint &cell : cells)
        QCOMPARE(read.sheet.cell(cell.y(), cell.x()), writer.cell(cell.y(), cell.x()));
}

void TestWorkbook::readErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "-" for no file at all
    QTest::addColumn<QString>("reason");

    QFile good(m_xlwtFile);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray workbook = good.readAll();
    QString error;
    // A valid compound file whose only stream is named WordDocument, so the reader gets past the
    // container and must fail on the missing workbook stream.
    const QByteArray noWorkbook =
        CompoundDocument::build(QStringLiteral("WordDocument"), QByteArray(5000, 'w'), &error);
    QVERIFY2(!noWorkbook.isEmpty(), qPrintable(error));

    QTest::newRow("missing file") << "missing.xls" << QByteArray("-") << "does not exist";
    QTest::newRow("empty file") << "empty.xls" << QByteArray() << "empty";
    QTest::newRow("text file renamed .xls")
        << "text.xls" << QByteArray("Interface;Address\nGi0/1;10.0.0.1\n") << "not an Excel";
    QTest::newRow("compound document without workbook")
        << "word.xls" << noWorkbook << "no Excel workbook";
    // 512 bytes keeps only the compound file header, with none of the sectors it refers to.
    QTest::newRow("truncated to the header") << "head.xls" << workbook.left(512) << "damaged or truncated";
    QTest::newRow("truncated in half") << "half.xls" << workbook.left(workbook.size() / 2)
                                    << "damaged or truncated";
    // "." resolves to the temporary directory itself, so the reader is handed a directory.
    QTest::newRow("directory") << "." << QByteArray("-") << "not a file";
}

void TestWorkbook::readErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString file = path(name);
    // The "-" marker skips writing, leaving the path missing or, for ".", an existing directory.
    if (content != "-") {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // The hash taken before reading must equal the one after, so a failed read never alters or
    // creates the file.
    const QByteArray before = fileHash(file);
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY(!read.ok());
    // The message must name both the path and the reason, so a user sees which file failed and
    // why.
    QVERIFY2(read.error.contains(file) && read.error.contains(reason), qPrintable(read.error));
    QVERIFY(read.sheet.isEmpty());
    QCOMPARE(fileHash(file), before);
}

// A file cut short at any point is refused; none reads as a shorter table.
void TestWorkbook::truncatedAnywhere()
{
    const QString whole = path(QStringLiteral("whole.xls"));
    QString error;
    QVERIFY2(saveTable(interfaceTable(300, 11), whole, true, &error), qPrintable(error));
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cut = path(QStringLiteral("cut.xls"));
    QStringList accepted;
    // A step of 509 is not a multiple of 512, so cut points fall at varied positions within
    // sectors; the full length itself is never tried.
    for (qsizetype size = 1; size < bytes.size(); size += 509) {
        QFile out(cut);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes.left(size));
        out.close();
        const WorkbookReadResult read = readWorkbook(cut);
        // Any accepted prefix is collected rather than failing at once, so the message lists every
        // accepted size.
        if (read.ok())
            accepted << QString::number(size);
        else
            QVERIFY(read.sheet.isEmpty());
    }
    QVERIFY2(accepted.isEmpty(), qPrintable(QStringLiteral("of %1 bytes, accepted: ").arg(bytes.size())
                                            + accepted.join(u' ')));
}

void TestWorkbook::saveErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("reason");

    const QString ok = QStringLiteral("ok");
    const QString sheet = QStringLiteral("Sheet1");
    // An empty reason always matches contains(), so these rows only require the path in the
    // message.
    QTest::newRow("missing folder") << "no/such/dir/t.xls" << 0 << 0 << ok << sheet << "";
    QTest::newRow("folder is a file") << "blocker/t.xls" << 0 << 0 << ok << sheet << "";
    QTest::newRow("path is a folder") << "folder" << 0 << 0 << ok << sheet << "";
    // Row and column indexes are zero-based here but reported one-based: row 65536 becomes "row
    // 65537".
    QTest::newRow("row past the format") << "kept.xls" << 65536 << 0 << ok << sheet << "row 65537";
    QTest::newRow("column past the format") << "kept.xls" << 0 << 256 << ok << sheet << "column 257";
    QTest::newRow("negative row") << "kept.xls" << -1 << 0 << ok << sheet << "negative";
    // Row 6 and column 2 are reported as cell C7, with the length one over the 32767 limit.
    QTest::newRow("text too long")
        << "kept.xls" << 6 << 2 << QString(32768, u'x') << sheet << "cell C7 has 32768";
    QTest::newRow("sheet name with slash") << "kept.xls" << 0 << 0 << ok << "a/b" << "must not";
    QTest::newRow("sheet name too long") << "kept.xls" << 0 << 0 << ok << QString(32, u's') << "1 to 31";
}

void TestWorkbook::saveErrors()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, sheetName);
    QFETCH(QString, reason);

    // Creates a plain file named blocker so "blocker/t.xls" cannot be created, and a directory
    // named folder so that path cannot be a file.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
    const QString kept = path(QStringLiteral("kept.xls"));
    QString error;
    // kept.xls is a valid workbook; rows that target it must fail without changing its bytes.
    QVERIFY2(saveTable({{"keep me"}}, kept, false, &error), qPrintable(error));
    const QByteArray keptHash = fileHash(kept);

    WorkbookWriter writer;
    writer.setSheetName(sheetName);
    writer.setCell(0, 0, QStringLiteral("first"));
    writer.setCell(row, column, text);
    const QString file = path(name);
    // The first cell is valid, so the save fails only because of the fetched row, column, text,
    // sheet name or path.
    QVERIFY(!writer.save(file, &error));
    QVERIFY2(error.contains(file) && error.contains(reason), qPrintable(error));
    QCOMPARE(fileHash(kept), keptHash);
    // No file may be left at the target, except kept.xls, which existed before and is checked by
    // hash instead.
    QVERIFY(!QFileInfo(file).isFile() || file == kept);
}

void TestWorkbook::saveReplacesExistingFile()
{
    const QString file = path(QStringLiteral("replaced.xls"));
    QString error;
    QVERIFY2(saveTable(interfaceTable(50, 11), file, true, &error), qPrintable(error));
    // A smaller second table must fully replace the 50-row file, with no leftover rows from the
    // first save.
    const Table second{{"only", "this"}};
    QVERIFY2(saveTable(second, file, false, &error), qPrintable(error));
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    compareSheet(read.sheet, second);
}

void TestWorkbook::readsXlwtWorkbook_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << 1 << 0 << "Gi0/1";
    // xlwt stored numbers, booleans, dates and an error; the reader turns each into text, dates
    // staying as serial numbers.
    QTest::newRow("whole number") << 1 << 1 << "48";
    QTest::newRow("fraction") << 1 << 2 << "2.5";
    QTest::newRow("multi-line text") << 1 << 3 << "10.0.0.1\n10.0.0.2\n192.168.1.1";
    QTest::newRow("non-ASCII text") << 2 << 0 << "Коммутатор é €";
    QTest::newRow("large number without exponent") << 2 << 1 << "10000000000";
    QTest::newRow("negative number") << 2 << 2 << "-3";
    QTest::newRow("repeating fraction") << 2 << 3 << "0.333333333333333";
    QTest::newRow("true") << 3 << 0 << "TRUE";
    QTest::newRow("false") << 3 << 1 << "FALSE";
    QTest::newRow("date") << 3 << 2 << "45000";
    QTest::newRow("date and time") << 3 << 3 << "45000.5";
    QTest::newRow("empty cell") << 4 << 0 << "";
    // From 1e15 upward the number is shown in exponent form, while 10000000000 above it is not.
    QTest::newRow("1e15") << 4 << 1 << "1e+15";
    QTest::newRow("time of day") << 4 << 2 << "0.25";
    QTest::newRow("error") << 4 << 3 << "#DIV/0!";
}

void TestWorkbook::readsXlwtWorkbook()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    const WorkbookReadResult read = readWorkbook(m_xlwtFile);
    QVERIFY2(read.ok(), qPrintable(read.error));
    // The last values are in column D and row 5; the blank cell F7 and the
    // second sheet do not count.
    QCOMPARE(read.sheet.rowCount(), 5);
    QCOMPARE(read.sheet.columnCount(), 4);
    QCOMPARE(read.sheet.cell(row, column), text);
}

void TestWorkbook::xlrdReadsOurWorkbook_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<bool>("wrap");

    QTest::newRow("interface table, wrapped") << interfaceTable(40, 11) << true;
    QTest::newRow("gaps, not wrapped")
        << Table{{"a", "", "Коммутатор"}, {}, {"", "", "", "x\ny"}} << false;
    QTest::newRow("5000 x 11, wrapped") << interfaceTable(5000, 11) << true;
    // The first text leaves 8213 - 8211 = 2 bytes in the first record, so the next string's header
    // must start a continuation.
    QTest::newRow("strings across records")
        << Table{{QString(8211, u'a'), QString(9000, u'Ж'), QString::fromUtf8("😀").repeated(3000)},
                 {QString(32767, u'z'), QString(20000, u'x')}}
        << true;
}

void TestWorkbook::xlrdReadsOurWorkbook()
{
    QFETCH(Table, table);
    QFETCH(bool, wrap);
    const QString file = path(QStringLiteral("for-xlrd.xls"));
    QString error;
    QVERIFY2(saveTable(table, file, wrap, &error), qPrintable(error));

    QByteArray output;
    QVERIFY2(runScript(QStringLiteral("dump_xlrd.py"), {file}, &output, &error),
             qPrintable(error));
    // The script prints one JSON object; an empty "log" means xlrd reported no warnings while
    // reading.
    const QJsonObject dump = QJsonDocument::fromJson(output).object();
    QCOMPARE(dump.value("log").toString(), QString());
    QCOMPARE(dump.value("sheets").toInt(), 1);
    // The sheet name must be the writer's default, read from a freshly constructed WorkbookWriter.
    QCOMPARE(dump.value("name").toString(), WorkbookWriter().sheetName());
    const auto [rows, columns] = usedSize(table);
    QCOMPARE(dump.value("nrows").toInt(), rows);
    QCOMPARE(dump.value("ncols").toInt(), columns);
    const QJsonArray cells = dump.value("cells").toArray();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QString got = cells.at(r).toArray().at(c).toString();
            if (got != cellAt(table, r, c))
                QFAIL(qPrintable(QStringLiteral("xlrd cell (%1, %2): \"%3\"").arg(r).arg(c).arg(got)));
        }
    // The dump's "wrapped" list must hold exactly one value, equal to the wrap flag used to save.
    QCOMPARE(dump.value("wrapped").toArray(), QJsonArray{wrap});
}

namespace {

// Rows of cells from CSV text: comma-separated, double quotes around cells
// with commas, quotes or line feeds, doubled quotes inside them.
Table parseCsv(const QString &text)
{
    // A quote opens quoted mode, a doubled quote inside it yields one quote, and carriage returns
    // are dropped only outside quotes.
    Table rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            row << cell;
            cell.clear();
            rows << row;
            row.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // A final line without a line feed is kept; a trailing line feed adds no empty row.
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

} // namespace

// LibreOffice Calc, where installed, reads the same cells. A workbook that
// xlwt wrote is converted alongside, so that a LibreOffice without Calc
// skips the test instead of failing it.
void TestWorkbook::libreOfficeReadsOurWorkbook()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    Table table = interfaceTable(40, 11);
    // A cell with both a quote and a comma forces Calc to quote and escape it in the CSV.
    table[3][4] = QStringLiteral("quote \" and, comma");
    const QString file = path(QStringLiteral("for-calc.xls"));
    QString error;
    QVERIFY2(saveTable(table, file, true, &error), qPrintable(error));

    const QString out = path(QStringLiteral("calc-out"));
    QProcess process;
    // A private profile directory under the temporary directory keeps the run apart from any user
    // profile LibreOffice already has open.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("calc-profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                            QStringLiteral("--outdir"), out, m_xlwtFile, file});
    // After 100 seconds the process is killed and waited for so it does not outlive the test.
    if (!process.waitForFinished(100'000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("LibreOffice did not finish");
    }
    // The xlwt workbook failing to convert means Calc itself is missing, so the test skips instead
    // of blaming our file.
    if (!QFileInfo::exists(out + QStringLiteral("/xlwt.csv")))
        QSKIP("LibreOffice Calc is not installed");
    QFile csv(out + QStringLiteral("/for-calc.csv"));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
    const Table read = parseCsv(QString::fromUtf8(csv.readAll()));
    // Comparing row counts first keeps the per-row comparison from indexing past the end of the
    // parsed CSV.
    QCOMPARE(read.size(), table.size());
    for (int r = 0; r < table.size(); ++r)
        QCOMPARE(read[r], table[r]);
}

void TestWorkbook::fitsChecksWithoutWriting()
{
    WorkbookWriter writer;
    // Row 10, column 3 is well inside the format, so fits() must succeed without writing a file.
    writer.setCell(10, 3, QStringLiteral("fits"));
    QString error;
    QVERIFY2(writer.fits(&error), qPrintable(error));
    // Row 65536 is one past the last row, and the message reports it one-based.
    writer.setCell(65536, 0, QStringLiteral("too far"));
    QVERIFY(!writer.fits(&error));
    QVERIFY2(error.contains(QStringLiteral("row 65537")), qPrintable(error));
    // Clearing the far cell removes it, so the writer fits again.
    writer.setCell(65536, 0, QString());
    QVERIFY(writer.fits());
}

void TestWorkbook::formattedBlankCells_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("rows"); // of the formatted range
    QTest::addColumn<int>("columns");

    QTest::newRow("gaps inside the range") << Table{{"a", "", "c"}, {"", "e"}} << 4 << 3;
    // Range 1 by 2 with values out to row 2, column 4: xlrd must report 2 rows and 4 columns, the
    // larger of each.
    QTest::newRow("values beyond the range") << Table{{"a"}, {"", "", "", "far"}} << 1 << 2;
    // A formatted range over no values writes blank cells only, with no shared strings at all.
    QTest::newRow("range over an empty table") << Table{} << 2 << 2;
}

// Blank cells of the formatted range carry the wrap format in the file;
// our reader's used range still ends at the last value.
void TestWorkbook::formattedBlankCells()
{
    QFETCH(Table, table);
    QFETCH(int, rows);
    QFETCH(int, columns);
    WorkbookWriter writer;
    writer.setWrapText(true);
    // The formatted range makes the writer emit blank cells carrying the wrap format; they must
    // not count as values for our reader.
    writer.setFormattedRange(rows, columns);
    for (int r = 0; r < table.size(); ++r)
        for (int c = 0; c < table[r].size(); ++c)
            writer.setCell(r, c, table[r][c]);
    const QString file = path(QStringLiteral("blanks.xls"));
    QString error;
    QVERIFY2(writer.save(file, &error), qPrintable(error));
    checkStructure(file, table);
    const WorkbookReadResult read = readWorkbook(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    compareSheet(read.sheet, table);

    QByteArray output;
    QVERIFY2(runScript(QStringLiteral("dump_xlrd.py"), {file}, &output, &error), qPrintable(error));
    const QJsonObject dump = QJsonDocument::fromJson(output).object();
    QCOMPARE(dump.value("log").toString(), QString());
    const auto [valueRows, valueColumns] = usedSize(table);
    // xlrd counts formatted blanks, so its size is the larger of range and values: with range 4 by
    // 3 and values 2 by 3 it reports 4 rows and 3 columns.
    QCOMPARE(dump.value("nrows").toInt(), qMax(rows, valueRows));
    QCOMPARE(dump.value("ncols").toInt(), qMax(columns, valueColumns));
    QCOMPARE(dump.value("wrapped").toArray(), QJsonArray{true});
    const QJsonArray cells = dump.value("cells").toArray();
    // Only cells xlrd returns are checked; blanks inside the range must read as empty text.
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells.at(r).toArray().size(); ++c)
            QCOMPARE(cells.at(r).toArray().at(c).toString(), cellAt(table, r, c));
}

namespace {

// A workbook with every kind of cell record a sheet may hold, written
// record by record; cell (r, c) of the sheet is described in the test rows.
QByteArray allCellKinds(bool dates1904, bool small)
{
    using namespace BiffBuilder;
    QByteArray globals;
    // The 0x0022 record with value 1 switches the workbook to 1904 dates; the expected cell texts
    // below do not change with it.
    if (dates1904)
        globals += record(0x0022, u16(1));
    const QString custom = QStringLiteral("dd/mm/yyyy hh:mm");
    // Custom number formats get indexes from 164 upward; 164 here is the date-time one used by XF
    // 17.
    globals += record(0x041E, u16(164) + unicodeString(custom));
    // XFs 0-15 general, 16 a built-in date, 17 the custom date-time, 18 a
    // custom format of digits only.
    for (int i = 0; i < 16; ++i)
        globals += record(0x00E0, u16(0) + u16(0) + QByteArray(16, '\0'));
    // XF 16 uses built-in format 14, which the reader must treat as a date.
    globals += record(0x00E0, u16(0) + u16(14) + QByteArray(16, '\0'));
    globals += record(0x00E0, u16(0) + u16(164) + QByteArray(16, '\0'));
    globals += record(0x041E, u16(165) + unicodeString(QStringLiteral("0.00")));
    // XF 18 uses the custom "0.00", which has no date parts, so its number must not be shown as a
    // date.
    globals += record(0x00E0, u16(0) + u16(165) + QByteArray(16, '\0'));
    // String index 1 is empty, so cell (0, 1) refers to a stored string yet reads as empty.
    globals += sst({"shared", "", "second"});

    // Every cell record starts with row, column and XF index, two bytes each.
    const auto cell = [](quint16 row, quint16 column, quint16 xf) { return u16(row) + u16(column) + u16(xf); };
    const auto formula = [&](quint16 row, quint16 column, const QByteArray &result, quint16 xf = 15) {
        // The result bytes sit between the cell header and the flags and formula length; a result
        // is 8 bytes either way.
        return record(0x0006, cell(row, column, xf) + result + u16(0) + u32(0) + u16(3) + QByteArray("\x1E\x01\x00", 3));
    };
    const auto special = [](quint8 kind, quint8 value) {
        // A non-numeric result: kind in the first byte, its value in the third, and 0xFFFF in the
        // last two bytes, which no ordinary double result is built with here.
        return QByteArray(1, char(kind)) + char(0) + char(value) + QByteArray(3, '\0') + u16(0xFFFF);
    };
    // The declared dimensions reach column 9, yet the expected column count is 4, so the reader
    // sizes the sheet from its values.
    QByteArray sheet = dimensions(0, 9, 0, 9);
    sheet += labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(0, 2, 2);
    sheet += label(1, 0, QStringLiteral("Коммутатор"));
    // The text is followed by trailing run data, which must be skipped so only "rich" reaches the
    // cell.
    sheet += record(0x00D6, cell(1, 1, 15) + unicodeString(QStringLiteral("rich")) + u16(1) + u32(0));
    sheet += record(0x0201, cell(1, 2, 15)); // BLANK
    // A run of blanks in row 1, columns 3 to 4; blanks add no used columns, so columnCount stays
    // 4.
    sheet += record(0x00BE, u16(1) + u16(3) + u16(15) + u16(15) + u16(4)); // MULBLANK
    // The value sits above the two flag bits: bit 1 marks an integer and bit 0 divides by 100, so
    // 1234 reads as "1234".
    sheet += rk(2, 0, (1234u << 2) | 0x02);                         // integer
    // Both flags set: -1234 divided by 100 gives "-12.34".
    sheet += rk(2, 1, (quint32(-1234) << 2) | 0x03);                // integer / 100
    // With no integer flag, the 32 bits are the upper half of a double whose lower half is zero,
    // here exactly 1.0.
    sheet += rk(2, 2, 0x3FF00000);                                  // 1.0 as the top of a double
    // The upper half of 123.5 with the divide flag set gives 1.235.
    sheet += rk(2, 3, 0x405EE000 | 0x01);                           // 123.5 / 100
    // One record holding values for row 3, columns 1 through 2: integers 7 and 8, each with its
    // own XF.
    sheet += record(0x00BD, u16(3) + u16(1) + u16(15) + u32((7u << 2) | 2) + u16(15) + u32((8u << 2) | 2) + u16(2));
    // XF 17 is a date-time, so 0.123456789 of a day is rounded to the second: 10666.67 s becomes
    // 10667 s, and 45000 + 10667 / 86400 reads "45000.1234606481"; XF 18 keeps every digit.
    sheet += number(4, 0, 45000.5, 16) + number(4, 1, 45000.123456789, 17) + number(4, 2, 0.123456789, 18);
    sheet += number(4, 3, 1e300, 17);
    // Kind 1 with value 1 is TRUE and 0 is FALSE; error code 0x07 reads "#DIV/0!", while the
    // unknown 0x99 falls back to "#ERROR!".
    sheet += boolErr(5, 0, 1, false) + boolErr(5, 1, 0, false) + boolErr(5, 2, 0x07, true) + boolErr(5, 3, 0x99, true);
    // The results shown are a number 2.5, boolean TRUE, error "#N/A", and, from kind 3 in column
    // 3, an empty text.
    sheet += formula(6, 0, f64(2.5)) + formula(6, 1, special(1, 1)) + formula(6, 2, special(2, 0x2A));
    sheet += formula(6, 3, special(3, 0));
    // A text result in a STRING record, its characters running on into a
    // CONTINUE record that starts with its own option byte.
    sheet += formula(7, 0, special(0, 0)) + record(0x04BC, QByteArray(8, '\0'))
             + record(0x0207, u16(6) + char(0) + QByteArray("for")) + record(0x003C, char(1) + u16('m') + u16('u') + u16('l'));
    // Cells an embedded chart holds are not the sheet's.
    sheet += bof(0x0020) + labelSst(8, 8, 0) + eof();
    // Records out of order, and a cell given twice: the last one counts.
    sheet += labelSst(8, 1, 2) + labelSst(8, 0, 0) + labelSst(8, 1, 0);
    // A cell in a second sheet; only the first sheet is read, so this cell never appears.
    QByteArray second = labelSst(20, 20, 0);
    // With small set, the whole stream is placed in the compound file's mini stream, exercising
    // that read path.
    return BiffBuilder::file(BiffBuilder::stream(globals, {sheet, second}), small);
}

} // namespace

void TestWorkbook::cellKinds_data()
{
    QTest::addColumn<bool>("dates1904");
    QTest::addColumn<bool>("small");
    QTest::newRow("1900 dates") << false << false;
    QTest::newRow("1904 dates, stream in the mini stream") << true << true;
}

void TestWorkbook::cellKinds()
{
    QFETCH(bool, dates1904);
    QFETCH(bool, small);
    // The workbook is parsed from memory, with no file on disk.
    const WorkbookReadResult read = readWorkbookData(allCellKinds(dates1904, small), QStringLiteral("kinds.xls"));
    QVERIFY2(read.ok(), qPrintable(read.error));
    // Both sheets are counted, even though only the first one's cells are returned.
    QCOMPARE(read.sheetCount, 2);
    QCOMPARE(read.sheetName, QStringLiteral("Sheet1"));
    QCOMPARE(read.dates1904, dates1904);
    const QList<QStringList> expected{
        {"shared", "", "second", ""},
        {"Коммутатор", "rich", "", ""},
        {"1234", "-12.34", "1", "1.235"},
        {"", "7", "8", ""},
        // Dates and times to the second, as they are shown; other numbers whole.
        {"45000.5", "45000.1234606481", "0.123456789", "1e+300"},
        {"TRUE", "FALSE", "#DIV/0!", "#ERROR!"},
        {"2.5", "TRUE", "#N/A", ""},
        {"formul", "", "", ""},
        {"shared", "shared", "", ""},
    };
    // Nine rows reach the out-of-order cells in row 8; the chart cell at (8, 8) and the second
    // sheet's cell widen nothing.
    QCOMPARE(read.sheet.rowCount(), 9);
    QCOMPARE(read.sheet.columnCount(), 4);
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(read.sheet.cell(r, c), expected[r][c]);
    // The text shown is rounded to the second, but number() still returns the stored double
    // unchanged.
    QCOMPARE(read.sheet.number(4, 1), std::optional<double>(45000.123456789));
    QCOMPARE(read.sheet.number(0, 0), std::nullopt);
    // Neither a text cell nor a boolean yields a number, so both return nullopt.
    QCOMPARE(read.sheet.number(5, 0), std::nullopt);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
