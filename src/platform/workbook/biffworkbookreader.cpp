/*
 * Reads the first worksheet of a BIFF8 workbook stream in two passes. readGlobals walks the
 * globals substream up to its EOF, gathering the date mode, cell and number formats, the sheet
 * list and the shared strings, and notes where the first worksheet starts. readSheet then reads
 * from that offset and passes each record at the worksheet's own nesting level to readCell, which
 * hands MULRK and FORMULA records to readMulRk and readFormula. Across these methods, m_formats is
 * filled by the globals and consulted for every number, m_sharedStrings bounds LABELSST indexes,
 * and m_pendingRow and m_pendingColumn link a FORMULA to the STRING record that follows it. Any
 * failure stores its message through fail and stops both passes.
 */
#include "platform/workbook/biffworkbookreader.h"

#include "platform/workbook/bifffieldreader.h"
#include "platform/workbook/biffrecordreader.h"
#include "platform/workbook/biffstringreader.h"

#include <cstring>

namespace {

// Type codes from the record headers; each pass acts on those it knows and skips every other
// record.
enum RecordType : quint16 {
    RecordFormula = 0x0006,
    RecordEof = 0x000A,
    RecordFilePass = 0x002F,
    RecordDateMode = 0x0022,
    RecordBoundSheet = 0x0085,
    RecordMulRk = 0x00BD,
    RecordMulBlank = 0x00BE,
    RecordRString = 0x00D6,
    RecordXf = 0x00E0,
    RecordSst = 0x00FC,
    RecordLabelSst = 0x00FD,
    RecordBlank = 0x0201,
    RecordNumber = 0x0203,
    RecordLabel = 0x0204,
    RecordBoolErr = 0x0205,
    RecordString = 0x0207,
    RecordRk = 0x027E,
    RecordFormat = 0x041E,
    RecordBof = 0x0809,
};

// BOF records of the formats before Excel 97 (BIFF2 to BIFF4).
bool isOldBof(quint16 type)
{
    return type == 0x0009 || type == 0x0209 || type == 0x0409;
}

// The BOF's version and substream-kind fields, and the sheet-type byte of a BOUNDSHEET record.
constexpr quint16 Biff8 = 0x0600;
constexpr quint16 BofGlobals = 0x0005;
constexpr quint16 BofWorksheet = 0x0010;
constexpr quint8 SheetWorksheet = 0x00;

// A number stored in 30 bits: an integer, or the top of a double, either
// of them maybe to be divided by 100.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        // Bit 1 set: the top 30 bits are a signed integer, so 0x0000000A gives 2 and 0xFFFFFFFE
        // gives -1.
        value = double(qint32(rk) >> 2);
    } else {
        // Otherwise the bits, with both flags cleared, become the top half of a double whose low
        // half is zero, so 0x3FF00000 gives 1.0.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    // Bit 0 scales either form, so 0x0000000B gives 2 / 100 = 0.02.
    return (rk & 0x01) ? value / 100 : value;
}

QString columnText(int column)
{
    // Messages show columns one-based, so column 256 is reported as 257.
    return QString::number(column + 1);
}

} // namespace

// The sheet is finished only when both passes succeed; on failure it is replaced by an empty one,
// while sheetName, sheetCount and dates1904 keep whatever was read before the failure.
BiffWorkbook BiffWorkbookReader::read(QByteArrayView stream)
{
    BiffWorkbookReader reader(stream);
    // Stays -1 unless readGlobals finds a worksheet, and readSheet rejects a negative offset.
    qsizetype sheetOffset = -1;
    if (reader.readGlobals(&sheetOffset) && reader.readSheet(sheetOffset))
        reader.m_book.sheet.finish();
    else
        reader.m_book.sheet = WorkbookSheet();
    return std::move(reader.m_book);
}

bool BiffWorkbookReader::fail(const QString &why)
{
    // Every caller returns straight after fail, so one message is stored per read.
    m_book.error = why;
    return false;
}

bool BiffWorkbookReader::readGlobals(qsizetype *sheetOffset)
{
    BiffRecordReader records(m_stream);
    BiffRecordReader::Record record;
    if (!records.next(&record))
        return fail(QStringLiteral("the workbook is damaged: its workbook stream is empty"));
    BiffFieldReader bof(record.data);
    const quint16 version = bof.u16();
    const quint16 kind = bof.u16();
    // The failed check keeps a record too short for its version field from being reported as an
    // old format rather than as damage.
    if (isOldBof(record.type) || (record.type == RecordBof && version != Biff8 && !bof.failed()))
        return fail(QStringLiteral("it was saved in a format older than Excel 97, which cannot be read"));
    if (record.type != RecordBof || bof.failed() || kind != BofGlobals)
        return fail(QStringLiteral("the workbook is damaged: its workbook stream does not start with the workbook globals"));

    // Only EOF sets this, and the loop stops there, so the worksheet's records are never read in
    // this pass.
    bool ended = false;
    bool sheetFound = false;
    while (!ended && records.next(&record)) {
        BiffFieldReader fields(record.data);
        switch (record.type) {
        case RecordEof:
            ended = true;
            break;
        case RecordFilePass:
            return fail(QStringLiteral("the workbook is password protected"));
        case RecordDateMode:
            // Only the low bit of DATEMODE picks the 1904 date system.
            m_book.dates1904 = fields.u16() & 0x01;
            break;
        case RecordXf:
            fields.skip(2); // font
            // The field after the font index is the number format index; the failed check that
            // follows catches a record too short to hold it.
            m_formats.addXf(fields.u16());
            if (fields.failed())
                return fail(QStringLiteral("the workbook is damaged: a cell format record is too short"));
            break;
        case RecordFormat: {
            const quint16 index = fields.u16();
            WorkbookTexts code;
            // The code string follows the two-byte index; slicing at no more than the record's
            // size keeps a short record in range, and its short read shows up through failed or a
            // negative result.
            BiffStringReader strings(record.data.sliced(qMin<qsizetype>(2, record.data.size())), {});
            const qsizetype text = strings.read(code);
            if (fields.failed() || text < 0)
                return fail(QStringLiteral("the workbook is damaged: a number format record is too short"));
            m_formats.addFormat(index, code.at(text));
            break;
        }
        case RecordBoundSheet: {
            const quint32 offset = fields.u32();
            fields.skip(1); // visibility
            const quint8 type = fields.u8();
            WorkbookTexts name;
            // The name follows the four-byte offset, the visibility byte and the type byte.
            BiffStringReader strings(record.data.sliced(qMin<qsizetype>(6, record.data.size())), {});
            const qsizetype text = strings.read(name, true);
            if (fields.failed() || text < 0)
                return fail(QStringLiteral("the workbook is damaged: a sheet record is too short"));
            // Every sheet is counted, but only the first whose type byte marks a worksheet is
            // kept.
            ++m_book.sheetCount;
            if (type == SheetWorksheet && !sheetFound) {
                sheetFound = true;
                *sheetOffset = qsizetype(offset);
                m_book.sheetName = name.at(text);
            }
            break;
        }
        case RecordSst:
            if (!readSharedStrings(record, records))
                return false;
            break;
        default:
            break;
        }
    }
    // Reaching here means no EOF was seen, either because a record was damaged or because the
    // stream ran out.
    if (!ended)
        return fail(records.damaged()
                        ? QStringLiteral("the workbook is damaged: a record runs past the end of the workbook stream")
                        : QStringLiteral("the workbook is damaged: the workbook globals have no end"));
    if (!sheetFound)
        return fail(QStringLiteral("no worksheet could be read from it"));
    return true;
}

bool BiffWorkbookReader::readSharedStrings(const BiffRecordReader::Record &record, BiffRecordReader &records)
{
    if (m_sharedStrings > 0)
        return fail(QStringLiteral("the workbook is damaged: it has two shared-string tables"));
    BiffFieldReader fields(record.data);
    // The SST starts with a four-byte total count of references, then the four-byte count of
    // unique strings.
    fields.skip(4); // references to the table
    const quint32 unique = fields.u32();
    if (fields.failed())
        return fail(QStringLiteral("the workbook is damaged: its shared-string table is too short"));
    // The failed check above guarantees at least eight bytes, so this slice stays in range.
    BiffStringReader strings(record.data.sliced(8), records.takeContinues());
    // Shared strings go first into the sheet's text list, so a LABELSST index i is text i.
    WorkbookTexts &texts = m_book.sheet.texts();
    // The count comes from the file; each string takes at least three of
    // its bytes, so the table ends where the data does.
    for (quint32 i = 0; i < unique; ++i) {
        // Fewer strings than claimed are accepted; m_sharedStrings records how many were read, so
        // a claim of 1000 with data for 3 gives 3.
        if (strings.atEnd())
            break;
        if (strings.read(texts) < 0)
            return fail(QStringLiteral("the workbook is damaged: shared string %1 of %2 is cut short")
                            .arg(i + 1)
                            .arg(unique));
    }
    m_sharedStrings = texts.size();
    return true;
}

bool BiffWorkbookReader::readSheet(qsizetype offset)
{
    BiffRecordReader records(m_stream, offset);
    BiffRecordReader::Record record;
    const QString misplaced = QStringLiteral("the workbook is damaged: its first worksheet is not where the sheet list says");
    // The offset is checked against the stream before it is read, and every way of not finding a
    // worksheet BOF there gives the same message.
    if (offset < 0 || offset >= m_stream.size() || !records.next(&record) || record.type != RecordBof)
        return fail(misplaced);
    BiffFieldReader bof(record.data);
    const quint16 version = bof.u16();
    const quint16 kind = bof.u16();
    if (bof.failed() || version != Biff8 || kind != BofWorksheet)
        return fail(misplaced);

    // Charts and other objects in the sheet nest their own BOF ... EOF.
    int depth = 1;
    while (records.next(&record)) {
        if (record.type == RecordBof) {
            ++depth;
        } else if (record.type == RecordEof) {
            // Depth falls back to zero only at the worksheet's own EOF.
            if (--depth == 0)
                return true;
        } else if (depth == 1 && !readCell(record, records)) {
            return false;
        }
    }
    return fail(records.damaged()
                    ? QStringLiteral("the workbook is damaged: a record runs past the end of the workbook stream")
                    : QStringLiteral("the workbook is damaged: its first worksheet has no end"));
}

bool BiffWorkbookReader::readCell(const BiffRecordReader::Record &record, BiffRecordReader &records)
{
    // Every cell record clears the pending formula, so a STRING counts only right after a formula
    // with a text result; records that are not cells leave it pending.
    switch (record.type) {
    case RecordLabelSst:
    case RecordLabel:
    case RecordRString:
    case RecordNumber:
    case RecordRk:
    case RecordBoolErr:
    case RecordBlank:
    case RecordMulBlank:
        m_pendingRow = -1; // a formula's string result comes right after it
        break;
    case RecordMulRk:
        m_pendingRow = -1;
        return readMulRk(record);
    case RecordFormula:
        m_pendingRow = -1;
        return readFormula(record);
    case RecordString:
        if (m_pendingRow >= 0) {
            // The formula's text is appended to the sheet's texts and the new index is given to
            // the pending cell.
            const qsizetype text = BiffStringReader(record.data, records.takeContinues()).read(m_book.sheet.texts());
            if (text < 0)
                return fail(QStringLiteral("the workbook is damaged: the text result of the formula in cell %1 "
                                           "is cut short")
                                .arg(WorkbookSheet::cellName(m_pendingRow, m_pendingColumn)));
            m_book.sheet.addText(m_pendingRow, m_pendingColumn, text);
            // Cleared so that a second STRING is ignored.
            m_pendingRow = -1;
        }
        return true;
    default:
        return true;
    }

    // Every cell record begins with row, column and format index, two bytes each.
    BiffFieldReader fields(record.data);
    const int row = fields.u16();
    const int column = fields.u16();
    const quint16 xf = fields.u16();
    if (fields.failed())
        return fail(QStringLiteral("the workbook is damaged: a cell record is too short"));
    // The header is read before blanks are skipped, so a blank record too short for it still
    // counts as damage.
    if (record.type == RecordBlank || record.type == RecordMulBlank)
        return true; // formatted, but no value
    // The row is a 16-bit field, so only the column is checked.
    if (column >= WorkbookSheet::MaxColumns)
        return fail(QStringLiteral("the workbook is damaged: a cell lies in column %1, beyond the %2 a sheet has")
                        .arg(columnText(column))
                        .arg(WorkbookSheet::MaxColumns));
    const QString cell = WorkbookSheet::cellName(row, column);
    WorkbookSheet &sheet = m_book.sheet;

    switch (record.type) {
    case RecordLabelSst: {
        const quint32 index = fields.u32();
        if (fields.failed())
            return fail(QStringLiteral("the workbook is damaged: the record of cell %1 is too short").arg(cell));
        // The message numbers the shared string one-based.
        if (index >= quint64(m_sharedStrings))
            return fail(QStringLiteral("the workbook is damaged: cell %1 refers to shared string %2, "
                                       "but there are %3")
                            .arg(cell)
                            .arg(quint64(index) + 1)
                            .arg(m_sharedStrings));
        sheet.addText(row, column, qsizetype(index));
        return true;
    }
    case RecordLabel:
    case RecordRString: {
        // The failed check above guarantees the six header bytes, so the text starts in range.
        const qsizetype text = BiffStringReader(record.data.sliced(6), records.takeContinues()).read(sheet.texts());
        if (text < 0)
            return fail(QStringLiteral("the workbook is damaged: the text of cell %1 is cut short").arg(cell));
        sheet.addText(row, column, text);
        return true;
    }
    case RecordNumber: {
        const double value = fields.f64();
        if (fields.failed())
            return fail(QStringLiteral("the workbook is damaged: the record of cell %1 is too short").arg(cell));
        // The number is stored as it is; the format only decides whether it is flagged as a date
        // or time.
        sheet.addNumber(row, column, value, m_formats.isDateOrTime(xf));
        return true;
    }
    case RecordRk: {
        const quint32 rk = fields.u32();
        if (fields.failed())
            return fail(QStringLiteral("the workbook is damaged: the record of cell %1 is too short").arg(cell));
        sheet.addNumber(row, column, rkValue(rk), m_formats.isDateOrTime(xf));
        return true;
    }
    case RecordBoolErr: {
        const quint8 value = fields.u8();
        const quint8 isError = fields.u8();
        if (fields.failed())
            return fail(QStringLiteral("the workbook is damaged: the record of cell %1 is too short").arg(cell));
        // The second byte chooses between an error code and a boolean in the first.
        if (isError)
            sheet.addError(row, column, value);
        else
            sheet.addBoolean(row, column, value != 0);
        return true;
    }
    default:
        return true;
    }
}

bool BiffWorkbookReader::readMulRk(const BiffRecordReader::Record &record)
{
    // Row, first column, six bytes (format, number) a cell, last column.
    BiffFieldReader fields(record.data);
    const int row = fields.u16();
    const int first = fields.u16();
    // Six header bytes (row, first column, last column) leave six bytes a cell: an 18-byte record
    // holds 2 cells, so with first column 3 the last must be 4.
    const qsizetype count = (record.data.size() - 6) / 6;
    // The size check keeps this read inside the record; records under 12 bytes, which hold no
    // cell, are rejected below in any case.
    const int last = record.data.size() >= 6
                         ? qFromLittleEndian<quint16>(record.data.data() + record.data.size() - 2)
                         : -1;
    if (record.data.size() < 12 || (record.data.size() - 6) % 6 != 0 || last != first + count - 1
        || last >= WorkbookSheet::MaxColumns)
        return fail(QStringLiteral("the workbook is damaged: the numbers of row %1 do not fit their record")
                        .arg(row + 1));
    // The fields reader is already past row and first column, at the first cell's format index.
    for (int column = first; column <= last; ++column) {
        const quint16 xf = fields.u16();
        const quint32 rk = fields.u32();
        m_book.sheet.addNumber(row, column, rkValue(rk), m_formats.isDateOrTime(xf));
    }
    return true;
}

bool BiffWorkbookReader::readFormula(const BiffRecordReader::Record &record)
{
    // Row, column, format, then the last result: a number, or a marker
    // 0xFFFF in its top bytes with the kind of result in its first byte.
    BiffFieldReader fields(record.data);
    const int row = fields.u16();
    const int column = fields.u16();
    const quint16 xf = fields.u16();
    // Fourteen bytes cover the header and the eight-byte result, so the reads above and f64 below
    // stay in range.
    if (record.data.size() < 14)
        return fail(QStringLiteral("the workbook is damaged: a formula record is too short"));
    if (column >= WorkbookSheet::MaxColumns)
        return fail(QStringLiteral("the workbook is damaged: a cell lies in column %1, beyond the %2 a sheet has")
                        .arg(columnText(column))
                        .arg(WorkbookSheet::MaxColumns));
    const auto *result = reinterpret_cast<const uchar *>(record.data.data() + 6);
    // Result bytes 6 and 7 are the top of the double; 0xFFFF there marks a result that is not a
    // number, otherwise the eight bytes are read as the number.
    if (qFromLittleEndian<quint16>(result + 6) != 0xFFFF) {
        m_book.sheet.addNumber(row, column, fields.f64(), m_formats.isDateOrTime(xf));
        return true;
    }
    switch (result[0]) {
    case 0: // text, in the STRING record that follows
        // readCell stores the text once the STRING record arrives.
        m_pendingRow = row;
        m_pendingColumn = column;
        break;
    case 1:
        // The boolean or the error code sits in the result's third byte.
        m_book.sheet.addBoolean(row, column, result[2] != 0);
        break;
    case 2:
        m_book.sheet.addError(row, column, result[2]);
        break;
    default: // 3: empty text, which is no value
        break;
    }
    return true;
}
