#include "platform/workbook/biffnumberformats.h"

void BiffNumberFormats::addFormat(quint16 index, const QString &code)
{
    m_custom.insert(index, isDateOrTimeCode(code));
}

void BiffNumberFormats::addXf(quint16 formatIndex)
{
    m_xfFormats.push_back(formatIndex);
}

bool BiffNumberFormats::isDateOrTime(quint16 xf) const
{
    if (xf >= m_xfFormats.size())
        return false;
    const quint16 format = m_xfFormats[xf];
    const auto custom = m_custom.constFind(format);
    return custom != m_custom.constEnd() ? custom.value() : isBuiltInDateOrTime(format);
}

bool BiffNumberFormats::isBuiltInDateOrTime(quint16 formatIndex)
{
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 in East Asian versions.
    return (formatIndex >= 14 && formatIndex <= 22) || (formatIndex >= 27 && formatIndex <= 36)
           || (formatIndex >= 45 && formatIndex <= 47) || (formatIndex >= 50 && formatIndex <= 58);
}

namespace {

// "h", "mm", "ss" and the like: the brackets of elapsed hours, minutes or seconds.
bool isElapsedTime(QStringView inside)
{
    if (inside.isEmpty())
        return false;
    const QChar first = inside.front().toLower();
    if (first != u'h' && first != u'm' && first != u's')
        return false;
    for (QChar c : inside)
        if (c.toLower() != first)
            return false;
    return true;
}

} // namespace

bool BiffNumberFormats::isDateOrTimeCode(QStringView code)
{
    // Only the first section (for positive numbers) counts. Quoted text,
    // escaped and padding characters and bracketed colours or locales are
    // not parts; elapsed-time brackets ([h], [mm], [ss]) are.
    int dateParts = 0;
    int digitParts = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].toLower().unicode();
        if (c == u';')
            break;
        if (c == u'"') {
            while (++i < code.size() && code[i] != u'"') {
            }
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (isElapsedTime(code.mid(i + 1, end < 0 ? -1 : end - i - 1)))
                ++dateParts;
            i = end < 0 ? code.size() : end;
        } else if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's') {
            ++dateParts;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            ++digitParts;
        }
    }
    // "General" has none of either; "mm:ss.0" has more date parts than digits.
    return dateParts > digitParts;
}
