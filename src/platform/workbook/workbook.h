#pragma once

#include "platform/workbook/workbooksheet.h"
#include "platform/workbook/workbookwriter.h"

#include <QByteArray>
#include <QString>

// What readWorkbook() found: the first worksheet, or why it could not be read.
struct WorkbookReadResult final
{
    WorkbookSheet sheet;
    QString sheetName;      // of the sheet read
    int sheetCount = 0;     // sheets in the file; only the first worksheet is read
    bool dates1904 = false; // the workbook counts dates from 1904
    QString error;          // empty on success

    bool ok() const { return error.isEmpty(); }
};

// Files larger than this are refused before they are read. An interface
// table of 65535 rows with every column filled takes about 18 MB; the
// costliest file of this size (32 MB of numbers in reverse order) reads in
// well under a second into about 160 MB.
constexpr qint64 MaxWorkbookFileSize = 32 * 1024 * 1024;

// Reads the first worksheet of an Excel 97-2003 (.xls) workbook; see
// WorkbookSheet for the texts its cells give. The used range ends at the
// last row and column holding a non-empty value; blank but formatted cells
// do not widen it. Any file, damaged or made to harm, gives its cells or
// an error, in time and memory in proportion to its size.
WorkbookReadResult readWorkbook(const QString &path);

// The same for the bytes of a file; name stands for the file in messages.
WorkbookReadResult readWorkbookData(const QByteArray &bytes, const QString &name);
