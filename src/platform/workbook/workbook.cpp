/*
 * Turns a file path or its bytes into the first worksheet of an Excel 97-2003 workbook, or into
 * one sentence saying why that failed. readWorkbook checks the path, the size and the read, then
 * hands the bytes to readWorkbookData. That function rejects empty and ZIP input, takes the
 * workbook stream out of the compound document with CompoundFileReader, and parses it with
 * BiffWorkbookReader. Every failure goes through failure(), so all messages share one shape that
 * names the file.
 */
#include "platform/workbook/workbook.h"

#include "platform/workbook/biffworkbookreader.h"
#include "platform/workbook/compoundfilereader.h"

#include <QFile>
#include <QFileInfo>

namespace {

WorkbookReadResult failure(const QString &name, const QString &why)
{
    WorkbookReadResult result;
    // Name "a.xls" and why "the file is empty" give: Cannot read "a.xls": the file is empty. Only
    // error is set, so ok() is false and the sheet stays empty.
    result.error = QStringLiteral("Cannot read \"%1\": %2.").arg(name, why);
    return result;
}

QString megabytes(qint64 bytes)
{
    // One decimal in units of 1024 * 1024 bytes: MaxWorkbookFileSize, 33554432 bytes, gives
    // "32.0".
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

} // namespace

WorkbookReadResult readWorkbookData(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        return failure(name, QStringLiteral("the file is empty"));
    // This is checked before the compound-file parse so that a ZIP-based workbook gets its own
    // message rather than the general one below.
    if (bytes.startsWith("PK\x03\x04"))
        return failure(name, QStringLiteral("it is a ZIP file such as an Excel 2007 (.xlsx) workbook, "
                                            "not an Excel 97-2003 workbook"));

    // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
    const CompoundFileReader::Result file =
        CompoundFileReader::readStream(bytes, {QStringLiteral("Workbook"), QStringLiteral("Book")});
    switch (file.status) {
    case CompoundFileReader::Status::NotCompoundFile:
        return failure(name, QStringLiteral("it is not an Excel 97-2003 workbook"));
    case CompoundFileReader::Status::NoSuchStream:
        return failure(name, QStringLiteral("the document holds no Excel workbook"));
    case CompoundFileReader::Status::Damaged:
        return failure(name, QStringLiteral("the file is damaged or truncated: ") + file.error);
    case CompoundFileReader::Status::Read:
        break;
    }

    // A non-empty book.error becomes the whole result, so no partial sheet is ever returned with
    // an error.
    BiffWorkbook book = BiffWorkbookReader::read(file.stream);
    if (!book.error.isEmpty())
        return failure(name, book.error);
    WorkbookReadResult result;
    result.sheet = std::move(book.sheet);
    result.sheetName = book.sheetName;
    result.sheetCount = book.sheetCount;
    result.dates1904 = book.dates1904;
    return result;
}

WorkbookReadResult readWorkbook(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(path, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return failure(path, QStringLiteral("it is not a file"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(path, file.errorString());
    // The size is taken from the open file, so that it is the one read.
    const qint64 size = file.size();
    if (size > MaxWorkbookFileSize)
        return failure(path, QStringLiteral("the file has %1 MB, more than the %2 MB a workbook may have")
                                 .arg(megabytes(size), megabytes(MaxWorkbookFileSize)));
    // Asking for one byte past the limit shows a file that grew after size() was taken, while
    // keeping memory bounded by the limit.
    const QByteArray bytes = file.read(MaxWorkbookFileSize + 1);
    if (bytes.size() > MaxWorkbookFileSize)
        return failure(path, QStringLiteral("the file has grown past the %1 MB a workbook may have")
                                 .arg(megabytes(MaxWorkbookFileSize)));
    // An empty read is either an empty file, left to readWorkbookData's message, or a read error,
    // told apart by file.error().
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return failure(path, file.errorString());
    return readWorkbookData(bytes, path);
}
