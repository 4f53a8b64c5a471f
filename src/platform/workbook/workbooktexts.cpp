/*
 * Keeps all texts end to end in m_chars, with m_ends holding where each one ends, so text i runs
 * from the previous end to its own end. Characters are appended to one open text, then close()
 * records its end, or discardOpen() cuts m_chars back to the last recorded end.
 */
#include "platform/workbook/workbooktexts.h"

qsizetype WorkbookTexts::length(qsizetype index) const
{
    return qsizetype(m_ends[size_t(index)]) - start(index);
}

QString WorkbookTexts::at(qsizetype index) const
{
    return m_chars.mid(start(index), length(index));
}

void WorkbookTexts::appendLatin1(const uchar *bytes, qsizetype count)
{
    const qsizetype at = m_chars.size();
    m_chars.resize(at + count);
    QChar *out = m_chars.data() + at;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(bytes[i]);
}

void WorkbookTexts::appendUtf16LE(const uchar *bytes, qsizetype count)
{
    const qsizetype at = m_chars.size();
    m_chars.resize(at + count);
    QChar *out = m_chars.data() + at;
    // Each character is read low byte first, so count characters need 2 * count bytes. The bytes
    // 0x41 0x00 give 'A'.
    for (qsizetype i = 0; i < count; ++i)
        out[i] = QChar(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}

qsizetype WorkbookTexts::close()
{
    m_ends.push_back(quint32(m_chars.size()));
    return size() - 1;
}

void WorkbookTexts::discardOpen()
{
    m_chars.truncate(m_ends.empty() ? 0 : qsizetype(m_ends.back()));
}

qsizetype WorkbookTexts::add(QStringView text)
{
    m_chars.append(text);
    return close();
}
