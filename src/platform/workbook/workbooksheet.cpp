/*
 * Fills and queries the sparse cell store. The add methods append cells tagged with position row *
 * 256 + column, in any order. finish() sorts them, keeps the last value given at each position,
 * drops empty texts and derives the used range. After that, find() binary-searches the sorted
 * vector, and cell() and number() turn the cell it finds into text or a double. Texts live in
 * m_texts, and a cell holds only the text's index.
 */
#include "platform/workbook/workbooksheet.h"

#include <algorithm>
#include <cmath>

namespace {

// A date or time to the whole second, as spreadsheets show them. Values no
// date can have are left as they are.
double toSecond(double serial)
{
    constexpr double SecondsADay = 86'400;
    // NaN, infinities and magnitudes above 1e9 are returned unchanged. For a normal value,
    // 0.5000001 * 86400 = 43200.00864 rounds to 43200, and dividing by 86400 gives 0.5.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e9)
        return serial;
    return std::round(serial * SecondsADay) / SecondsADay;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    // Any code not listed above gives this generic text.
    default: return QStringLiteral("#ERROR!");
    }
}

} // namespace

WorkbookSheet::WorkbookSheet(int rows, int columns, const QStringList &cells)
{
    // Clamping keeps every position below MaxRows * MaxColumns, so add()'s assertion holds.
    // Negative counts become 0, which makes count 0, so the loop below never divides by zero.
    rows = std::clamp(rows, 0, MaxRows);
    columns = std::clamp(columns, 0, MaxColumns);
    // Entries past rows * columns are ignored; missing ones read as empty.
    const qsizetype count = std::min(cells.size(), qsizetype(rows) * columns);
    // Entry i goes to row i / columns and column i % columns. With 3 columns, entry 7 lands at row
    // 2, column 1.
    for (qsizetype i = 0; i < count; ++i)
        addText(int(i / columns), int(i % columns), m_texts.add(cells.at(i)));
    finish();
}

void WorkbookSheet::add(int row, int column, Cell cell)
{
    Q_ASSERT(row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns);
    cell.position = position(row, column);
    m_cells.push_back(cell);
}

void WorkbookSheet::addText(int row, int column, qsizetype textIndex)
{
    Cell cell{};
    cell.kind = Kind::Text;
    cell.text = quint32(textIndex);
    add(row, column, cell);
}

void WorkbookSheet::addNumber(int row, int column, double value, bool dateOrTime)
{
    Cell cell{};
    cell.kind = dateOrTime ? Kind::DateTime : Kind::Number;
    cell.number = value;
    add(row, column, cell);
}

void WorkbookSheet::addBoolean(int row, int column, bool value)
{
    Cell cell{};
    cell.kind = Kind::Boolean;
    cell.code = value ? 1 : 0;
    add(row, column, cell);
}

void WorkbookSheet::addError(int row, int column, quint8 code)
{
    Cell cell{};
    cell.kind = Kind::Error;
    cell.code = code;
    add(row, column, cell);
}

void WorkbookSheet::finish()
{
    // Files list cells row by row, so the sort has nothing to do for them.
    const auto byPosition = [](const Cell &a, const Cell &b) { return a.position < b.position; };
    // The is_sorted pass makes ordered input cost one scan. stable_sort keeps cells at one
    // position in the order they were given, which the loop below needs in order to keep the last
    // of them.
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), byPosition))
        std::stable_sort(m_cells.begin(), m_cells.end(), byPosition);
    // Of the cells at one position the last one given stays; empty texts
    // are no value and go too. Done in place: a large sheet is not copied.
    size_t kept = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // A cell is skipped when the next one has the same position, so only the last of a run
        // survives. Positions 5, 5, 7 keep the second 5 and the 7.
        if (i + 1 < m_cells.size() && m_cells[i + 1].position == m_cells[i].position)
            continue;
        // This test runs after the duplicate test, so an empty text given last at a cell also
        // removes the earlier value there.
        if (m_cells[i].kind == Kind::Text && m_texts.length(m_cells[i].text) == 0)
            continue;
        m_cells[kept++] = m_cells[i];
    }
    m_cells.resize(kept);

    // The sorted order puts the highest row last, but the widest column may be on any row, so
    // columns need a full scan. Cells at positions 3 and 513 give 3 rows and 4 columns.
    m_rows = m_cells.empty() ? 0 : int(m_cells.back().position / MaxColumns) + 1;
    m_columns = 0;
    for (const Cell &cell : m_cells)
        m_columns = std::max(m_columns, int(cell.position % MaxColumns) + 1);
}

const WorkbookSheet::Cell *WorkbookSheet::find(int row, int column) const
{
    // Until finish() runs, the range is 0 by 0, so every lookup finds no cell.
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    const quint32 wanted = position(row, column);
    // lower_bound is only correct because finish() left m_cells sorted by position.
    const auto found = std::lower_bound(m_cells.begin(), m_cells.end(), wanted,
                                        [](const Cell &cell, quint32 p) { return cell.position < p; });
    return found != m_cells.end() && found->position == wanted ? &*found : nullptr;
}

QString WorkbookSheet::cell(int row, int column) const
{
    const Cell *cell = find(row, column);
    if (!cell)
        return {};
    switch (cell->kind) {
    case Kind::Text:
        return m_texts.at(cell->text);
    case Kind::Number:
        return numberText(cell->number);
    case Kind::DateTime:
        // Only the text is rounded to the second; number() returns the stored value unrounded.
        return numberText(toSecond(cell->number));
    case Kind::Boolean:
        return cell->code ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Error:
        return errorText(cell->code);
    }
    return {};
}

std::optional<double> WorkbookSheet::number(int row, int column) const
{
    const Cell *cell = find(row, column);
    if (cell && (cell->kind == Kind::Number || cell->kind == Kind::DateTime))
        return cell->number;
    return std::nullopt;
}

QString WorkbookSheet::numberText(double value)
{
    // Negative zero also compares equal to 0, so it prints "0" rather than "-0".
    if (value == 0)
        return QStringLiteral("0");
    // With 15 significant digits, 0.1 + 0.2 prints "0.3", 2.5 prints "2.5" and 1e10 prints
    // "10000000000". An exponent appears only from 1e15 on.
    return QString::number(value, 'g', 15);
}

QString WorkbookSheet::cellName(int row, int column)
{
    QString letters;
    // Letters count in bijective base 26. Column 0 gives n = 1, which is "A". Column 26 gives n =
    // 27, which is 'A' at (26 % 26) and then n = 1, so "AA". Row 6, column 2 gives "C7".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}
