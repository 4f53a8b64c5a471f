// tnm-table --workbook: the table of a workbook file as File > Open puts it
// into the session, printed as a device read's JSON, and hostile files
// refused with their reason while the tool ends normally.
#include "platform/workbook/biffbuilder.h"

#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "workbook/iftableworkbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built tnm-table as a child process and compares the JSON it prints with what
// IfTableWorkbook::tableFromSheet reads from the same file.
class TestTnmTableWorkbook final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path even when the file could not be written.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // Runs tnm-table with arguments; its exit code, and its output as JSON.
    static int run(const QStringList &arguments, QJsonObject *json)
    {
        QProcess tool;
        tool.start(QStringLiteral(TNM_BIN_DIR "/tnm-table"), arguments);
        // A run that has not ended after 30 s is killed and waited for, so it never outlives the
        // test, and gives -1; a crash gives -2; in both cases json is left untouched. Otherwise
        // json is set from stdout, an empty object when stdout is not a JSON object.
        if (!tool.waitForFinished(30'000)) {
            tool.kill();
            tool.waitForFinished();
            return -1;
        }
        if (tool.exitStatus() != QProcess::NormalExit)
            return -2;
        *json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
        return tool.exitCode();
    }

private Q_SLOTS:
    void readsTheTableAsOpenDoes_data();
    void readsTheTableAsOpenDoes();
    void refusedFiles_data();
    void refusedFiles();
    void workbookTakesNoOtherArguments();
};

void TestTnmTableWorkbook::readsTheTableAsOpenDoes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("with neighbours") << 6 << 11;
    QTest::newRow("without neighbours") << 4 << 8;
    QTest::newRow("headings only") << 1 << 11;
}

void TestTnmTableWorkbook::readsTheTableAsOpenDoes()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    WorkbookWriter writer;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Column 0 below the heading holds numbers and the other cells text with a line feed
            // inside, so the JSON must carry both as the strings the table read gives.
            if (c == 0 && r > 0)
                writer.setNumber(r, c, r); // row numbers as a spreadsheet keeps them
            else
                writer.setCell(r, c, QStringLiteral("r%1c%2\nline 2").arg(r).arg(c));
        }
    const QString path = m_dir.filePath(QStringLiteral("table.xls"));
    QString error;
    QVERIFY2(writer.save(path, &error), qPrintable(error));

    QJsonObject json;
    QCOMPARE(run({QStringLiteral("--workbook"), path}, &json), 0);
    QCOMPARE(json.value("error").toString(), QString());
    QCOMPARE(json.value("snmpErr").toInt(-1), 0);
    // sysName carries the file path and ifCount the rows below the heading, e.g. 6 sheet rows give
    // 5.
    QCOMPARE(json.value("sysName").toString(), path);
    QCOMPARE(json.value("ifCount").toInt(), rows - 1);

    // The expected cells come from reading the saved file through readWorkbook and tableFromSheet,
    // so the tool must match that reading cell for cell, including columns the sheet does not
    // reach.
    const IfTableWorkbook::SheetTable open = IfTableWorkbook::tableFromSheet(readWorkbook(path).sheet);
    const QJsonArray got = json.value("rows").toArray();
    QCOMPARE(got.size(), open.rows);
    for (int r = 0; r < open.rows; ++r) {
        const QJsonObject row = got.at(r).toObject();
        QCOMPARE(row.value("ifIndex").toInt(-1), 0);
        const QJsonArray cells = row.value("cells").toArray();
        QCOMPARE(cells.size(), qsizetype(open.table.size()));
        for (size_t c = 0; c < open.table.size(); ++c)
            QCOMPARE(cells.at(qsizetype(c)).toString(), open.table[c][size_t(r)]);
    }
}

void TestTnmTableWorkbook::refusedFiles_data()
{
    using namespace BiffBuilder;
    QTest::addColumn<QByteArray>("bytes"); // "-": no file
    QTest::addColumn<QString>("reason");

    // A DIMENSIONS record, a ROW record and a label; the two overwritten bytes make the ROW record
    // read as the empty DIMENSIONS record the row is named after, which must be refused as damage.
    QByteArray damaged = dimensions(0, 2, 0, 3) + rowRecord(0, 3) + labelSst(0, 0, 0);
    const qsizetype row = damaged.indexOf(rowRecord(0, 3));
    damaged[row] = 0x00;
    damaged[row + 2] = 0x00;
    QTest::newRow("ROW record turned into an empty DIMENSIONS record")
        << file(stream(sst({"Port"}), {damaged})) << "the workbook is damaged";
    QTest::newRow("text file") << QByteArray("Port\tStatus\n") << "not an Excel 97-2003 workbook";
    // "-" writes no file, so the tool gets a path that does not exist.
    QTest::newRow("missing file") << QByteArray("-") << "does not exist";
}

void TestTnmTableWorkbook::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = bytes == "-" ? m_dir.filePath(QStringLiteral("missing.xls"))
                                      : write(QStringLiteral("refused.xls"), bytes);
    QJsonObject json;
    // A refused file exits with 1 and still prints JSON: an error "Cannot read "<path>": " with
    // the reason, no rows and ifCount 0.
    QCOMPARE(run({QStringLiteral("--workbook"), path}, &json), 1);
    const QString error = json.value("error").toString();
    QVERIFY2(error.startsWith(QStringLiteral("Cannot read \"%1\": ").arg(path)) && error.contains(reason),
             qPrintable(error));
    QCOMPARE(json.value("rows").toArray(), QJsonArray());
    QCOMPARE(json.value("ifCount").toInt(-1), 0);
}

void TestTnmTableWorkbook::workbookTakesNoOtherArguments()
{
    QJsonObject json;
    // Exit code 2 both for an extra option after the file name and for --workbook without a file.
    QCOMPARE(run({QStringLiteral("--workbook"), QStringLiteral("a.xls"), QStringLiteral("-v2c")}, &json), 2);
    QCOMPARE(run({QStringLiteral("--workbook")}, &json), 2);
}

QTEST_GUILESS_MAIN(TestTnmTableWorkbook)
#include "test_tnmtableworkbook.moc"
