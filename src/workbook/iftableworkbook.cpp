/*
 * Turns a read workbook sheet into the interface table's columns, in one form that skips a header
 * row and column and a second, CatOS form. It loads a workbook into the session, copies a read
 * workbook into a writer, and writes a grid of cell texts over it.
 */
#include "workbook/iftableworkbook.h"

#include "core/session.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbooksheet.h"
#include "platform/workbook/workbookwriter.h"

#include <algorithm>

namespace IfTableWorkbook {

namespace {

// The usual columns, each of rows empty entries. Columns a sheet has past
// them are counted but not kept: no window or command reads them, and a
// sheet may reach column IV.
IfTableColumns emptyColumns(int rows)
{
    return IfTableColumns(size_t(IfColumn::Count), std::vector<QString>(size_t(rows)));
}

} // namespace

SheetTable tableFromSheet(const WorkbookSheet &sheet)
{
    SheetTable result;
    // The first row and column are skipped: a sheet of 5 rows and 8 columns gives 4 rows and 7
    // columns read, and cell (1, 1) becomes table[0][0]. An empty sheet gives 0 for both.
    result.rows = std::max(sheet.rowCount() - 1, 0);
    result.columnsRead = std::max(sheet.columnCount() - 1, 0);
    result.table = emptyColumns(result.rows);
    for (int i = 0; i < std::min(result.columnsRead, int(IfColumn::Count)); ++i)
        for (int j = 0; j < result.rows; ++j)
            result.table[size_t(i)][size_t(j)] = sheet.cell(j + 1, i + 1);
    return result;
}

SheetTable catosTableFromSheet(const WorkbookSheet &sheet)
{
    SheetTable result;
    result.rows = std::max(sheet.rowCount() - 1, 0);
    // The VlanNo column is left empty. Earlier columns read at an offset of 1 in both row and
    // column, and later ones read at offset 0, starting from sheet row 0.
    result.columnsRead = sheet.columnCount();
    result.table = emptyColumns(result.rows);
    for (int i = 0; i < std::min(result.columnsRead, int(IfColumn::Count)); ++i) {
        if (i == IfColumn::VlanNo)
            continue;
        const int offset = i < IfColumn::VlanNo ? 1 : 0;
        for (int j = 0; j < result.rows; ++j)
            result.table[size_t(i)][size_t(j)] = sheet.cell(j + offset, i + offset);
    }
    return result;
}

QString openIntoSession(const QString &path, Session &s)
{
    const WorkbookReadResult read = readWorkbook(path);
    // On a read failure the error text is returned and the session is left unchanged.
    if (!read.ok())
        return read.error;
    SheetTable sheet = tableFromSheet(read.sheet);
    s.ifTableFile = path;
    s.ifTable = std::move(sheet.table);
    s.showNbr = showsNeighbours(sheet.columnsRead);
    s.ifCount = sheet.rows;
    s.devSysName = path;
    return {};
}

WorkbookWriter rewriteOf(const WorkbookReadResult &read)
{
    WorkbookWriter writer;
    // The sheet name is copied only if the writer accepts it; otherwise the writer keeps its own
    // name.
    if (WorkbookWriter::isValidSheetName(read.sheetName))
        writer.setSheetName(read.sheetName);
    for (int r = 0; r < read.sheet.rowCount(); ++r)
        for (int c = 0; c < read.sheet.columnCount(); ++c) {
            // Numeric cells keep their value together with their text, and all other cells are
            // copied as text.
            if (const std::optional<double> number = read.sheet.number(r, c))
                writer.setNumber(r, c, *number, read.sheet.cell(r, c));
            else
                writer.setCell(r, c, read.sheet.cell(r, c));
        }
    return writer;
}

int countGridRows(const GridCell &cell, int maxRows)
{
    int rows = 0;
    // Rows are counted down column 0 until the first empty cell, capped at maxRows.
    while (rows < maxRows && !cell(rows, 0).isEmpty())
        ++rows;
    return rows;
}

void writeGrid(WorkbookWriter &writer, const GridCell &cell, int lastRow, int lastColumn)
{
    for (int c = 0; c <= lastColumn; ++c)
        for (int r = 0; r <= lastRow; ++r) {
            const QString text = cell(r, c);
            // A numeric cell whose text is unchanged stays a number; any other cell is written as
            // text.
            if (!writer.number(r, c) || writer.cell(r, c) != text)
                writer.setCell(r, c, text);
        }
}

QString saveAsPath(const QString &chosen)
{
    // ".xls" is appended every time, even when the chosen name already ends with it.
    return chosen + QStringLiteral(".xls");
}

} // namespace IfTableWorkbook
