#pragma once

#include "platform/workbook/workbooktexts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The first worksheet of a workbook as read: a used range that starts at
// A1 and reaches the last row and column holding a value. Each cell keeps
// what the file stores (a text, a number, a boolean or an error) and gives
// its text on request: numbers their shortest decimal text ("48", "2.5",
// "10000000000"), numbers formatted as dates or times that value to the
// second, booleans and errors what a spreadsheet shows ("TRUE", "#DIV/0!").
// Only cells with a value are stored, a few bytes each, so a sheet whose
// used range is made huge by one far-away cell stays small.
class WorkbookSheet final
{
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    WorkbookSheet() = default;
    // A sheet of text cells: cells holds rows * columns entries, row after row.
    WorkbookSheet(int rows, int columns, const QStringList &cells);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool isEmpty() const { return m_rows == 0; }
    QString cell(int row, int column) const;
    // The stored value of a cell that holds a number (also one shown as a
    // date or time); none for any other cell.
    std::optional<double> number(int row, int column) const;

    // "C7" style name of a cell, for messages.
    static QString cellName(int row, int column);
    // The shortest decimal text of a number: no trailing ".0", and below
    // 1e15 no exponent.
    static QString numberText(double value);

    // Filling a sheet, for the reader: a value given again for the same
    // cell replaces the earlier one; finish() must follow the last one.
    WorkbookTexts &texts() { return m_texts; }
    void addText(int row, int column, qsizetype textIndex);
    void addNumber(int row, int column, double value, bool dateOrTime);
    void addBoolean(int row, int column, bool value);
    void addError(int row, int column, quint8 code);
    void finish();

private:
    enum class Kind : quint8 { Text, Number, DateTime, Boolean, Error };

    // One cell in 16 bytes: position row * 256 + column, kind, and the
    // value (text index, number, or boolean or error code).
    struct Cell final
    {
        quint32 position;
        Kind kind;
        quint8 code;
        union {
            quint32 text;
            double number;
        };
    };

    static quint32 position(int row, int column) { return quint32(row) * MaxColumns + quint32(column); }
    void add(int row, int column, Cell cell);
    const Cell *find(int row, int column) const;

    int m_rows = 0;
    int m_columns = 0;
    std::vector<Cell> m_cells; // sorted by position once finished
    WorkbookTexts m_texts;
};
