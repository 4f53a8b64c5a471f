#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <cstring>

// Reads the little-endian fields of one BIFF record body in order. A read
// past the end gives zero and marks the reader failed, so a record shorter
// than its kind needs is found by one check after reading it.
class BiffFieldReader final
{
public:
    explicit BiffFieldReader(QByteArrayView data) : m_data(data) {}

    quint8 u8() { return take(1) ? quint8(m_data[m_pos - 1]) : 0; }
    quint16 u16() { return take(2) ? qFromLittleEndian<quint16>(m_data.data() + m_pos - 2) : 0; }
    quint32 u32() { return take(4) ? qFromLittleEndian<quint32>(m_data.data() + m_pos - 4) : 0; }
    double f64()
    {
        double value = 0;
        if (take(8)) {
            const quint64 bits = qFromLittleEndian<quint64>(m_data.data() + m_pos - 8);
            std::memcpy(&value, &bits, sizeof value);
        }
        return value;
    }
    bool skip(qsizetype count) { return take(count); }

    qsizetype position() const { return m_pos; }
    qsizetype left() const { return m_data.size() - m_pos; }
    bool failed() const { return m_failed; }

private:
    bool take(qsizetype count)
    {
        if (m_failed || count < 0 || count > left()) {
            m_failed = true;
            return false;
        }
        m_pos += count;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};
