#pragma once

#include "platform/workbook/biffnumberformats.h"
#include "platform/workbook/biffrecordreader.h"
#include "platform/workbook/workbooksheet.h"

#include <QByteArrayView>
#include <QString>


// What the workbook stream of an .xls file holds for us: its first
// worksheet and a little about the rest.
struct BiffWorkbook final
{
    WorkbookSheet sheet;
    QString sheetName;
    int sheetCount = 0;      // sheets of every kind in the workbook
    bool dates1904 = false;  // dates count from 1904, not 1900
    QString error;           // why the stream cannot be read; empty when it was
};

// Reads a BIFF8 workbook stream (Excel 97 to 2003): the workbook globals
// (shared strings, number formats, date system, sheet list), then every
// cell with a value of the first worksheet. The stream is read once from
// start to end and every count, index and length in it is checked against
// the record that holds it and the format's limits, so any input gives the
// cells or an error in time and memory in proportion to its size.
class BiffWorkbookReader final
{
public:
    static BiffWorkbook read(QByteArrayView stream);

private:
    explicit BiffWorkbookReader(QByteArrayView stream) : m_stream(stream) {}

    bool readGlobals(qsizetype *sheetOffset);
    bool readSharedStrings(const BiffRecordReader::Record &record, BiffRecordReader &records);
    bool readSheet(qsizetype offset);
    bool readCell(const BiffRecordReader::Record &record, BiffRecordReader &records);
    bool readMulRk(const BiffRecordReader::Record &record);
    bool readFormula(const BiffRecordReader::Record &record);
    bool fail(const QString &why);

    QByteArrayView m_stream;
    BiffWorkbook m_book;
    BiffNumberFormats m_formats;
    qsizetype m_sharedStrings = 0; // texts 0 to m_sharedStrings - 1 are the shared strings
    int m_pendingRow = -1;         // the formula cell whose string result comes next
    int m_pendingColumn = -1;
};
