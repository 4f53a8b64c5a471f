#pragma once

#include <QByteArrayView>

#include <vector>

// Walks the records of a BIFF workbook stream from a given offset. A record
// whose body would run past the stream's end stops the walk as damaged.
class BiffRecordReader final
{
public:
    static constexpr quint16 RecordContinue = 0x003C;

    // One record: its type and body.
    struct Record final
    {
        quint16 type = 0;
        qsizetype offset = 0; // of the 4-byte header in the stream
        QByteArrayView data;
    };

    explicit BiffRecordReader(QByteArrayView stream, qsizetype from = 0) : m_stream(stream), m_pos(from) {}

    // The next record; false at the end of the stream or when damaged().
    bool next(Record *record);
    // The bodies of the CONTINUE records right after the last record read,
    // which carry on its data; they are consumed.
    std::vector<QByteArrayView> takeContinues();

    bool damaged() const { return m_damaged; }

private:
    QByteArrayView m_stream;
    qsizetype m_pos = 0;
    bool m_damaged = false;
};
