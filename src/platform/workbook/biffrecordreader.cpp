/*
 * Splits a BIFF stream into records, each a little-endian 2-byte type and 2-byte body length
 * followed by the body. next hands out views into the stream, and takeContinues gathers the bodies
 * of CONTINUE records that follow.
 */
#include "platform/workbook/biffrecordreader.h"

#include <QtEndian>

bool BiffRecordReader::next(Record *record)
{
    // Fewer than four bytes left ends the walk quietly, without marking damage.
    if (m_damaged || m_pos < 0 || m_pos + 4 > m_stream.size())
        return false;
    const quint16 type = qFromLittleEndian<quint16>(m_stream.data() + m_pos);
    const quint16 length = qFromLittleEndian<quint16>(m_stream.data() + m_pos + 2);
    // A length of 10 with only 8 bytes after the header marks the stream damaged, and every later
    // next returns false.
    if (m_pos + 4 + length > m_stream.size()) {
        m_damaged = true;
        return false;
    }
    record->type = type;
    record->offset = m_pos;
    record->data = m_stream.sliced(m_pos + 4, length);
    m_pos += 4 + length;
    return true;
}

std::vector<QByteArrayView> BiffRecordReader::takeContinues()
{
    std::vector<QByteArrayView> continues;
    Record record;
    for (;;) {
        const qsizetype at = m_pos;
        if (!next(&record))
            break;
        if (record.type != RecordContinue) {
            // Rewinding leaves the non-CONTINUE record for the caller's next call to next.
            m_pos = at;
            break;
        }
        continues.push_back(record.data);
    }
    return continues;
}
