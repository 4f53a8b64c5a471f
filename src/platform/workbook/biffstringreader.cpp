/*
 * Reads the first record body and its CONTINUE bodies as one sequence of segments, with m_segment
 * and m_pos marking the place. readField and skip cross segment ends freely; readCharacters alone
 * applies the rule that a new segment opens with a fresh option byte. read parses the count and
 * option fields, appends the characters to WorkbookTexts and then either closes the string or
 * discards it.
 */
#include "platform/workbook/biffstringreader.h"

#include "platform/workbook/workbooktexts.h"

#include <QtEndian>

#include <cstring>

BiffStringReader::BiffStringReader(QByteArrayView first, std::vector<QByteArrayView> continues)
{
    m_segments.reserve(continues.size() + 1);
    m_segments.push_back(first);
    m_segments.insert(m_segments.end(), continues.begin(), continues.end());
}

bool BiffStringReader::advance()
{
    // Skips any empty segments; at the last one with nothing left it stays put and reports false.
    while (left() == 0) {
        if (m_segment + 1 >= m_segments.size())
            return false;
        ++m_segment;
        m_pos = 0;
    }
    return true;
}

bool BiffStringReader::atEnd()
{
    return !advance();
}

bool BiffStringReader::readField(void *out, qsizetype size)
{
    auto *bytes = static_cast<uchar *>(out);
    while (size > 0) {
        if (!advance())
            return false;
        // A 2-byte field with one byte left in this segment takes one byte here and the other from
        // the next.
        const qsizetype count = qMin(size, left());
        std::memcpy(bytes, m_segments[m_segment].data() + m_pos, size_t(count));
        bytes += count;
        size -= count;
        m_pos += count;
    }
    return true;
}

bool BiffStringReader::skip(quint64 count)
{
    while (count > 0) {
        if (!advance())
            return false;
        const qsizetype step = qsizetype(qMin<quint64>(count, quint64(left())));
        m_pos += step;
        count -= quint64(step);
    }
    return true;
}

bool BiffStringReader::readCharacters(quint32 count, bool wide, WorkbookTexts &texts)
{
    while (count > 0) {
        if (left() == 0) {
            // The characters carry on in the next record, which starts with
            // its own option byte.
            if (m_segment + 1 >= m_segments.size())
                return false;
            ++m_segment;
            m_pos = 0;
            if (left() == 0)
                return false;
            // The width can change between parts: Latin-1 characters in one record can carry on as
            // UTF-16 in the next.
            wide = m_segments[m_segment][m_pos] & 0x01;
            ++m_pos;
        }
        // Only whole characters are taken: 5 bytes left of wide text gives 2 characters, and the
        // single byte then left gives fit 0.
        const qsizetype fit = qMin<qsizetype>(count, left() / (wide ? 2 : 1));
        if (fit == 0)
            return false; // a character split between two records
        const auto *data = reinterpret_cast<const uchar *>(m_segments[m_segment].data() + m_pos);
        if (wide)
            texts.appendUtf16LE(data, fit);
        else
            texts.appendLatin1(data, fit);
        m_pos += fit * (wide ? 2 : 1);
        count -= quint32(fit);
    }
    return true;
}

qsizetype BiffStringReader::read(WorkbookTexts &texts, bool shortCount)
{
    quint32 count = 0;
    if (shortCount) {
        quint8 count8 = 0;
        if (!readField(&count8, 1))
            return -1;
        count = count8;
    } else {
        uchar count16[2];
        if (!readField(count16, 2))
            return -1;
        count = qFromLittleEndian<quint16>(count16);
    }
    quint8 options = 0;
    if (!readField(&options, 1))
        return -1;
    quint64 trailing = 0;
    if (options & 0x08) {
        uchar runs[2];
        if (!readField(runs, 2))
            return -1;
        // Each formatting run takes 4 bytes, so 3 runs add 12 bytes to skip after the characters.
        trailing += 4 * quint64(qFromLittleEndian<quint16>(runs));
    }
    if (options & 0x04) {
        uchar phonetic[4];
        if (!readField(phonetic, 4))
            return -1;
        trailing += qFromLittleEndian<quint32>(phonetic);
    }
    if (!readCharacters(count, options & 0x01, texts) || !skip(trailing)) {
        // The characters appended so far are dropped, so a failed read leaves no partial string in
        // texts.
        texts.discardOpen();
        return -1;
    }
    return texts.close();
}
