// How interface tables map onto worksheets: the tables read back from used
// ranges of every width, the CatOS sample's shifted reading, the rows and
// columns written from a grid, the Save As name, and the sample sources'
// text format.
#include "platform/workbook/workbooksheet.h"
#include "platform/workbook/workbookwriter.h"
#include "workbook/iftableworkbook.h"
#include "workbook/tabletext.h"

#include <QTest>

namespace {

// A sheet of rows x columns whose cell (r, c) reads "r<r>c<c>".
WorkbookSheet numberedSheet(int rows, int columns)
{
    // Cells are listed row by row, column inside row, matching the rows x columns size given to
    // WorkbookSheet.
    QStringList cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells << QStringLiteral("r%1c%2").arg(r).arg(c);
    return WorkbookSheet(rows, columns, cells);
}

// Gives the text numberedSheet puts at (row, column), to build expected values.
QString numbered(int row, int column)
{
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

} // namespace

class TestIfTableWorkbook final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableFromSheet_data();
    void tableFromSheet();
    void catosTableFromSheet_data();
    void catosTableFromSheet();
    void countGridRows_data();
    void countGridRows();
    void writeGrid();
    void saveAsPath_data();
    void saveAsPath();
    void tableText_data();
    void tableText();
    void tableTextErrors();
};

void TestIfTableWorkbook::tableFromSheet_data()
{
    QTest::addColumn<int>("sheetRows");
    QTest::addColumn<int>("sheetColumns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columnsRead");
    QTest::addColumn<bool>("neighbours");

    // In every row here the heading row and column A are not read: rows is sheetRows - 1 and
    // columnsRead is sheetColumns - 1, e.g. 25 x 11 reads 24 rows and 10 columns; neighbours is
    // what showsNeighbours returns for that count (true for 9, 10 and 11, false for 0, 3, 7 and
    // 8).
    QTest::newRow("11 columns: neighbour layout") << 25 << 11 << 24 << 10 << true;
    QTest::newRow("8 columns: plain layout") << 25 << 8 << 24 << 7 << false;
    QTest::newRow("9 columns") << 4 << 9 << 3 << 8 << false;
    QTest::newRow("10 columns: router layout with neighbours") << 4 << 10 << 3 << 9 << true;
    QTest::newRow("12 columns") << 3 << 12 << 2 << 11 << true;
    QTest::newRow("fewer than 7 columns") << 6 << 4 << 5 << 3 << false;
    QTest::newRow("only column A") << 6 << 1 << 5 << 0 << false;
    QTest::newRow("heading row only") << 1 << 11 << 0 << 10 << true;
    // An empty sheet gives 0 rows and 0 columns, not -1.
    QTest::newRow("empty sheet") << 0 << 0 << 0 << 0 << false;
}

void TestIfTableWorkbook::tableFromSheet()
{
    QFETCH(int, sheetRows);
    QFETCH(int, sheetColumns);
    QFETCH(int, rows);
    QFETCH(int, columnsRead);
    QFETCH(bool, neighbours);

    const IfTableWorkbook::SheetTable read =
        IfTableWorkbook::tableFromSheet(numberedSheet(sheetRows, sheetColumns));
    QCOMPARE(read.rows, rows);
    QCOMPARE(read.columnsRead, columnsRead);
    QCOMPARE(IfTableWorkbook::showsNeighbours(read.columnsRead), neighbours);
    // Columns the sheet does not reach are there, empty.
    QCOMPARE(int(read.table.size()), int(IfColumn::Count));
    // table[i][j] is sheet cell (j + 1, i + 1), so with 25 x 11 table[0][0] is "r1c1" and
    // table[9][23] is "r24c10"; columns from columnsRead up to IfColumn::Count hold empty strings.
    for (int i = 0; i < int(read.table.size()); ++i) {
        QCOMPARE(int(read.table[size_t(i)].size()), rows);
        for (int j = 0; j < rows; ++j)
            QCOMPARE(read.table[size_t(i)][size_t(j)], i < columnsRead ? numbered(j + 1, i + 1) : QString());
    }
}

void TestIfTableWorkbook::catosTableFromSheet_data()
{
    QTest::addColumn<int>("sheetRows");
    QTest::addColumn<int>("sheetColumns");

    // The CatOS reading keeps every column (columnsRead equals the sheet width) and every row
    // below the heading.
    QTest::newRow("10 columns") << 6 << 10;
    QTest::newRow("11 columns") << 6 << 11;
    QTest::newRow("7 columns") << 3 << 7;
    QTest::newRow("heading row only") << 1 << 10;
}

void TestIfTableWorkbook::catosTableFromSheet()
{
    QFETCH(int, sheetRows);
    QFETCH(int, sheetColumns);

    const IfTableWorkbook::SheetTable read =
        IfTableWorkbook::catosTableFromSheet(numberedSheet(sheetRows, sheetColumns));
    QCOMPARE(read.rows, sheetRows - 1);
    QCOMPARE(read.columnsRead, sheetColumns);
    // The table may have more columns than IfColumn::Count.
    QVERIFY(read.table.size() >= size_t(IfColumn::Count));
    for (int j = 0; j < read.rows; ++j) {
        for (int i = 0; i < int(read.table.size()); ++i) {
            QString expected;
            // Columns before IfColumn::VlanNo read as in tableFromSheet, cell (j + 1, i + 1);
            // VlanNo itself stays empty; later columns take the cell one row up and one column
            // left, (j, i), so data row 0 reads from the heading row; columns at or past the sheet
            // width stay empty.
            if (i < sheetColumns && i < IfColumn::VlanNo)
                expected = numbered(j + 1, i + 1);
            else if (i < sheetColumns && i > IfColumn::VlanNo)
                expected = numbered(j, i); // one row and one column earlier
            QCOMPARE(read.table[size_t(i)][size_t(j)], expected);
        }
    }
}

void TestIfTableWorkbook::countGridRows_data()
{
    QTest::addColumn<QStringList>("numbers"); // column 0, from row 0
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("rows");

    // The count includes row 0 and each following row whose column-0 cell is non-empty, stopping
    // at the first empty one or at maxRows: {"No.", "1", "", "3"} gives 2, the same list with
    // maxRows 2 gives 2, and an empty grid gives 0.
    QTest::newRow("heading only") << QStringList{"No."} << 1001 << 1;
    QTest::newRow("three interfaces") << QStringList{"No.", "1", "2", "3"} << 1001 << 4;
    QTest::newRow("stops at the first gap") << QStringList{"No.", "1", "", "3"} << 1001 << 2;
    QTest::newRow("bounded") << QStringList{"No.", "1", "2", "3"} << 2 << 2;
    QTest::newRow("empty grid") << QStringList{} << 1001 << 0;
}

void TestIfTableWorkbook::countGridRows()
{
    QFETCH(QStringList, numbers);
    QFETCH(int, maxRows);
    QFETCH(int, rows);
    // Other columns always read "x", so only column 0 can end the count; rows past the list read
    // empty.
    const auto cell = [&numbers](int row, int col) {
        if (col != 0)
            return QStringLiteral("x");
        return row < numbers.size() ? numbers.at(row) : QString();
    };
    QCOMPARE(IfTableWorkbook::countGridRows(cell, maxRows), rows);
}

void TestIfTableWorkbook::writeGrid()
{
    WorkbookWriter writer;
    // (1, 1) lies inside the rows 0..2 x columns 0..10 that writeGrid covers and is cleared by the
    // grid's empty cell; (3, 3) and (0, 12) lie outside and must keep their text.
    writer.setCell(1, 1, QStringLiteral("cleared by an empty grid cell"));
    writer.setCell(3, 3, QStringLiteral("outside, kept"));
    writer.setCell(0, 12, QStringLiteral("outside, kept"));
    const auto cell = [](int row, int col) {
        return row == 1 && col == 1 ? QString() : numbered(row, col);
    };
    // The last two arguments are the last row and column written, both inclusive: column 11 stays
    // empty below.
    IfTableWorkbook::writeGrid(writer, cell, 2, 10);
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 10; ++c)
            QCOMPARE(writer.cell(r, c), r == 1 && c == 1 ? QString() : numbered(r, c));
    QCOMPARE(writer.cell(3, 3), QStringLiteral("outside, kept"));
    QCOMPARE(writer.cell(0, 12), QStringLiteral("outside, kept"));
    QCOMPARE(writer.cell(0, 11), QString());

    // Number cells the grid shows unchanged stay numbers; changed or
    // cleared ones follow the grid.
    WorkbookWriter numbers;
    numbers.setNumber(0, 0, 1);
    // The number carries a shown text different from its value; since the grid shows exactly that
    // text, writeGrid keeps the stored value 45000.1234567.
    numbers.setNumber(0, 1, 45000.1234567, QStringLiteral("45000.1234606481"));
    numbers.setNumber(0, 2, 3);
    numbers.setNumber(0, 3, 4);
    const auto shown = [](int, int col) {
        return QStringList{"1", "45000.1234606481", "3 ports", ""}.value(col);
    };
    IfTableWorkbook::writeGrid(numbers, shown, 0, 3);
    QCOMPARE(numbers.number(0, 0), std::optional<double>(1));
    QCOMPARE(numbers.number(0, 1), std::optional<double>(45000.1234567));
    // "3 ports" differs from what number 3 shows, so the cell becomes text; the empty grid cell in
    // column 3 clears number 4.
    QCOMPARE(numbers.number(0, 2), std::nullopt);
    QCOMPARE(numbers.cell(0, 2), QStringLiteral("3 ports"));
    QCOMPARE(numbers.number(0, 3), std::nullopt);
    QCOMPARE(numbers.cell(0, 3), QString());
}

void TestIfTableWorkbook::saveAsPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    // ".xls" is appended in every case, even when the chosen name already ends in it.
    QTest::newRow("plain name") << "/tmp/table" << "/tmp/table.xls";
    QTest::newRow("name already ending in .xls") << "/tmp/table.xls" << "/tmp/table.xls.xls";
}

void TestIfTableWorkbook::saveAsPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(IfTableWorkbook::saveAsPath(chosen), path);
}

void TestIfTableWorkbook::tableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("rows and cells") << "a\tb\nc\td\te\n" << QList<QStringList>{{"a", "b"}, {"c", "d", "e"}};
    QTest::newRow("no final line feed") << "a\tb" << QList<QStringList>{{"a", "b"}};
    QTest::newRow("comments make no row") << "# note\na\n# more\nb\n" << QList<QStringList>{{"a"}, {"b"}};
    QTest::newRow("empty line is an empty row") << "a\n\nb\n" << QList<QStringList>{{"a"}, {}, {"b"}};
    QTest::newRow("empty cells") << "\t\tc\n" << QList<QStringList>{{"", "", "c"}};
    QTest::newRow("escapes") << "10.0.0.1\\n10.0.0.2\ttab\\there\tback\\\\slash\n"
                             << QList<QStringList>{{"10.0.0.1\n10.0.0.2", "tab\there", "back\\slash"}};
    QTest::newRow("CRLF line ends") << "a\tb\r\nc\r\n" << QList<QStringList>{{"a", "b"}, {"c"}};
    QTest::newRow("non-ASCII") << "Коммутатор\té\n" << QList<QStringList>{{"Коммутатор", "é"}};
}

void TestIfTableWorkbook::tableText()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    WorkbookWriter writer;
    QString error;
    QVERIFY2(TableText::parse(text, writer, &error), qPrintable(error));
    // One row past the last and up to four columns are checked, so any cell written outside the
    // expected rows fails.
    for (int r = 0; r < rows.size() + 1; ++r)
        for (int c = 0; c < 4; ++c) {
            const QString expected = r < rows.size() && c < rows[r].size() ? rows[r][c] : QString();
            QCOMPARE(writer.cell(r, c), expected);
        }
}

void TestIfTableWorkbook::tableTextErrors()
{
    for (const QString &text : {QStringLiteral("ok\nbad\\x\n"), QStringLiteral("ok\nends in \\")}) {
        WorkbookWriter writer;
        QString error;
        QVERIFY(!TableText::parse(text, writer, &error));
        QVERIFY2(error.startsWith(QStringLiteral("line 2:")), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestIfTableWorkbook)
#include "test_iftableworkbook.moc"
