/*
 * Keeps cells in a map keyed by (row, column) and writes them as a one-sheet .xls file. The
 * setters only store values. validationError() checks the sheet name, the formatted range and each
 * cell against the encoder's limits, and both fits() and save() call it first. save() then turns
 * the cells, plus blank cells for the formatted range, into BiffCell entries. It encodes them with
 * BiffWorkbookEncoder, wraps the stream in a compound document under the name "Workbook", and
 * writes it through QSaveFile.
 */
#include "platform/workbook/workbookwriter.h"

#include "platform/workbook/biffworkbookencoder.h"
#include "platform/workbook/compounddocument.h"
#include "platform/workbook/workbooksheet.h"

#include <QSaveFile>

#include <algorithm>

void WorkbookWriter::setCell(int row, int column, const QString &text)
{
    if (text.isEmpty())
        m_cells.erase({row, column});
    else
        m_cells[{row, column}] = Cell{text, std::nullopt};
}

void WorkbookWriter::setNumber(int row, int column, double value, const QString &text)
{
    // Unlike setCell, empty text here does not clear the cell. setNumber(0, 0, 2.5) stores the
    // text "2.5" and the number 2.5.
    m_cells[{row, column}] = Cell{text.isEmpty() ? WorkbookSheet::numberText(value) : text, value};
}

QString WorkbookWriter::cell(int row, int column) const
{
    const auto found = m_cells.find({row, column});
    return found == m_cells.end() ? QString() : found->second.text;
}

std::optional<double> WorkbookWriter::number(int row, int column) const
{
    const auto found = m_cells.find({row, column});
    // A text cell has an empty number, so this gives none for it as well.
    return found == m_cells.end() ? std::nullopt : found->second.number;
}

bool WorkbookWriter::isValidSheetName(const QString &name)
{
    if (name.isEmpty() || name.size() > BiffWorkbookEncoder::MaxSheetNameLength)
        return false;
    // validationError() tests the same characters; the two lists have to stay alike.
    for (QChar c : QStringLiteral("[]:*?/\\"))
        if (name.contains(c))
            return false;
    return true;
}

void WorkbookWriter::setFormattedRange(int rows, int columns)
{
    // Negative values turn the range off. The upper limits are checked only by validationError().
    m_formattedRows = std::max(rows, 0);
    m_formattedColumns = std::max(columns, 0);
}

QString WorkbookWriter::validationError() const
{
    // The checks run in order and the first failure is returned, so a bad name hides any bad
    // cells.
    const QString name = m_sheetName;
    if (name.isEmpty() || name.size() > BiffWorkbookEncoder::MaxSheetNameLength)
        return QStringLiteral("the sheet name must have 1 to %1 characters")
            .arg(BiffWorkbookEncoder::MaxSheetNameLength);
    for (QChar c : QStringLiteral("[]:*?/\\"))
        if (name.contains(c))
            return QStringLiteral("the sheet name must not contain %1").arg(c);

    if (m_formattedRows > BiffWorkbookEncoder::MaxRows || m_formattedColumns > BiffWorkbookEncoder::MaxColumns)
        return QStringLiteral("the formatted range of %1 rows and %2 columns is larger than a sheet")
            .arg(m_formattedRows)
            .arg(m_formattedColumns);
    for (const auto &[position, value] : m_cells) {
        const auto [row, column] = position;
        const QString &text = value.text;
        // The map is ordered by row, then column, so the cell reported is the first failing one in
        // that order. Messages count from 1, so zero-based row 65536 is reported as row 65537.
        if (row < 0 || column < 0)
            return QStringLiteral("a cell has a negative row or column");
        if (row >= BiffWorkbookEncoder::MaxRows)
            return QStringLiteral("row %1 is beyond the %2 rows an Excel 97-2003 sheet holds")
                .arg(row + 1)
                .arg(BiffWorkbookEncoder::MaxRows);
        if (column >= BiffWorkbookEncoder::MaxColumns)
            return QStringLiteral("column %1 is beyond the %2 columns an Excel 97-2003 sheet holds")
                .arg(column + 1)
                .arg(BiffWorkbookEncoder::MaxColumns);
        // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane
        // counts as two.
        if (text.size() > BiffWorkbookEncoder::MaxTextLength)
            return QStringLiteral("cell %1 has %2 characters, more than the %3 a cell holds")
                .arg(WorkbookSheet::cellName(row, column))
                .arg(text.size())
                .arg(BiffWorkbookEncoder::MaxTextLength);
    }
    return {};
}

bool WorkbookWriter::fits(QString *error) const
{
    const QString invalid = validationError();
    // *error is written only when the check failed and a pointer was given; otherwise it is left
    // as it was.
    if (!invalid.isEmpty() && error)
        *error = QStringLiteral("Cannot save the table: %1.").arg(invalid);
    return invalid.isEmpty();
}

bool WorkbookWriter::save(const QString &path, QString *error) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot save \"%1\": %2.").arg(path, why);
        return false;
    };

    const QString invalid = validationError();
    if (!invalid.isEmpty())
        return fail(invalid);

    // The map is ordered by row, then column: the order cell records need.
    // Blank formatted cells join in as empty texts.
    const std::map<std::pair<int, int>, Cell> *source = &m_cells;
    std::map<std::pair<int, int>, Cell> withBlanks;
    // The copy leaves m_cells untouched, since save() is const. try_emplace adds an empty Cell
    // only where none exists: a 2 by 2 range with a value at (0, 0) gives four entries, three of
    // them empty.
    if (m_formattedRows > 0 && m_formattedColumns > 0) {
        withBlanks = m_cells;
        for (int r = 0; r < m_formattedRows; ++r)
            for (int c = 0; c < m_formattedColumns; ++c)
                withBlanks.try_emplace({r, c});
        source = &withBlanks;
    }
    QList<BiffCell> cells;
    cells.reserve(qsizetype(source->size()));
    for (const auto &[position, value] : *source)
        cells.append({quint16(position.first), quint16(position.second), value.text, value.number});

    const QByteArray stream = BiffWorkbookEncoder::encode(m_sheetName, cells, m_wrapText);
    QString reason;
    const QByteArray document =
        CompoundDocument::build(QStringLiteral("Workbook"), stream, &reason);
    // An empty document means that building it failed, with the cause in reason.
    if (document.isEmpty())
        return fail(reason);

    // QSaveFile writes to a temporary file and replaces path only on commit(). On any early
    // return, an existing file at path is kept as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A short write counts as a failure too, not only an error.
    if (file.write(document) != document.size())
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
