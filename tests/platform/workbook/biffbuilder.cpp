/*
 * Test helpers that build binary BIFF8 workbook data from little-endian pieces. Each cell or table
 * helper wraps a body in record(), which adds the 4-byte type and length header. stream() joins a
 * globals part and worksheet parts, filling in each sheet entry's offset, and file() wraps the
 * stream in a compound document under the name "Workbook". Tests can change the bytes at any point
 * in this chain to build damaged files.
 */
#include "biffbuilder.h"

#include "platform/workbook/compounddocument.h"

#include <QtEndian>

#include <cstring>

namespace BiffBuilder {

QByteArray u16(quint16 value)
{
    QByteArray data(2, '\0');
    qToLittleEndian(value, data.data());
    return data;
}

QByteArray u32(quint32 value)
{
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    return data;
}

QByteArray f64(double value)
{
    quint64 bits = 0;
    // The IEEE bits are copied out through memcpy so they can be written byte by byte in
    // little-endian order.
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray data(8, '\0');
    qToLittleEndian(bits, data.data());
    return data;
}

QByteArray record(quint16 type, const QByteArray &data)
{
    // The length field is 16 bits, so a body must stay under 65536 bytes; a longer one would wrap
    // and give a wrong length.
    return u16(type) + u16(quint16(data.size())) + data;
}

QByteArray bof(quint16 kind)
{
    // The body is 16 bytes, so a BOF record always takes 20 bytes. Tests depend on this when they
    // cut a BOF off with mid(20).
    return record(0x0809, u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
}

QByteArray eof()
{
    return record(0x000A, {});
}

QByteArray unicodeString(const QString &text, bool wide)
{
    // The count is in characters, not bytes. A narrow string keeps only the low byte of each
    // character, so only Latin-1 text comes back the same.
    QByteArray data = u16(quint16(text.size())) + char(wide ? 0x01 : 0x00);
    for (QChar c : text)
        data += wide ? u16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return data;
}

QByteArray sst(const QStringList &strings)
{
    // Both counts are set to the list size, and every string is written narrow, so the text must
    // be Latin-1.
    QByteArray data = u32(quint32(strings.size())) + u32(quint32(strings.size()));
    for (const QString &text : strings)
        data += unicodeString(text);
    return record(0x00FC, data);
}

static QByteArray cell(quint16 row, quint16 column, quint16 xf = 15)
{
    return u16(row) + u16(column) + u16(xf);
}

QByteArray labelSst(quint16 row, quint16 column, quint32 index)
{
    return record(0x00FD, cell(row, column) + u32(index));
}

QByteArray label(quint16 row, quint16 column, const QString &text)
{
    return record(0x0204, cell(row, column) + unicodeString(text, true));
}

QByteArray number(quint16 row, quint16 column, double value, quint16 xf)
{
    return record(0x0203, cell(row, column, xf) + f64(value));
}

QByteArray rk(quint16 row, quint16 column, quint32 rk)
{
    return record(0x027E, cell(row, column) + u32(rk));
}

QByteArray boolErr(quint16 row, quint16 column, quint8 value, bool isError)
{
    return record(0x0205, cell(row, column) + char(value) + char(isError ? 1 : 0));
}

// The ends are one past the last index: dimensions(0, 2, 0, 3) covers rows 0 and 1 and columns 0
// to 2.
QByteArray dimensions(quint32 firstRow, quint32 rowEnd, quint16 firstColumn, quint16 columnEnd)
{
    return record(0x0200, u32(firstRow) + u32(rowEnd) + u16(firstColumn) + u16(columnEnd) + u16(0));
}

QByteArray rowRecord(quint16 row, quint16 columnEnd)
{
    return record(0x0208, u16(row) + u16(0) + u16(columnEnd) + u16(0x00FF) + u16(0) + u16(0) + u16(0x0100)
                              + u16(0x000F));
}

QByteArray stream(const QByteArray &globalsBody, const QList<QByteArray> &sheetBodies)
{
    const auto sheetEntry = [](quint32 offset, int index) {
        const QString name = QStringLiteral("Sheet%1").arg(index + 1);
        return record(0x0085, u32(offset) + char(0) + char(0) + char(name.size()) + char(0) + name.toLatin1());
    };
    // Pass one measures the globals part before any offset is known. An entry's size does not
    // depend on its offset (always a u32), so sheetEntry(0, i) gives the real size. With one
    // sheet, the first sheet's BOF starts at 20 + globalsBody.size() + entry size + 4.
    qsizetype globalsSize = bof(0x0005).size() + globalsBody.size() + eof().size();
    for (int i = 0; i < sheetBodies.size(); ++i)
        globalsSize += sheetEntry(0, i).size();
    QByteArray globals = bof(0x0005) + globalsBody;
    QByteArray sheets;
    for (int i = 0; i < sheetBodies.size(); ++i) {
        // Each sheet starts after the whole globals part plus every sheet written before it.
        globals += sheetEntry(quint32(globalsSize + sheets.size()), i);
        sheets += bof(0x0010) + sheetBodies[i] + eof();
    }
    return globals + eof() + sheets;
}

QByteArray file(const QByteArray &stream, bool small)
{
    QByteArray content = stream;
    // Padding to 4096 bytes puts the stream in regular sectors. With small set, a stream under
    // 4096 bytes stays in the mini stream, so the two paths reach different code.
    if (!small && content.size() < 4096)
        content.append(4096 - content.size(), '\0');
    QString error;
    return CompoundDocument::build(QStringLiteral("Workbook"), content, &error);
}

} // namespace BiffBuilder
