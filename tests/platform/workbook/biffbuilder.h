#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Builds BIFF8 workbook streams record by record, for tests that need files
// no writer makes: other cell kinds than ours, damaged and hostile files.
namespace BiffBuilder {

QByteArray u16(quint16 value);
QByteArray u32(quint32 value);
QByteArray f64(double value);

QByteArray record(quint16 type, const QByteArray &data);
QByteArray bof(quint16 kind); // 0x0005 workbook globals, 0x0010 worksheet
QByteArray eof();

// A string as cells and the shared-string table store it: 16-bit count,
// option byte, characters (two bytes each when wide).
QByteArray unicodeString(const QString &text, bool wide = false);
// A shared-string table of short strings in one SST record.
QByteArray sst(const QStringList &strings);

// Cell records; row and column zero-based, format (XF) index 15.
QByteArray labelSst(quint16 row, quint16 column, quint32 index);
QByteArray label(quint16 row, quint16 column, const QString &text);
QByteArray number(quint16 row, quint16 column, double value, quint16 xf = 15);
QByteArray rk(quint16 row, quint16 column, quint32 rk);
QByteArray boolErr(quint16 row, quint16 column, quint8 value, bool isError);
QByteArray dimensions(quint32 firstRow, quint32 rowEnd, quint16 firstColumn, quint16 columnEnd);
QByteArray rowRecord(quint16 row, quint16 columnEnd);

// A workbook stream: the globals (BOF, globalsBody, one sheet entry per
// sheet body, EOF) followed by each sheet (BOF, body, EOF).
QByteArray stream(const QByteArray &globalsBody, const QList<QByteArray> &sheetBodies);
// The stream as an .xls file holds it: in a compound document, padded to
// 4096 bytes unless small is set (then it lies in the mini stream).
QByteArray file(const QByteArray &stream, bool small = false);

} // namespace BiffBuilder
