#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

// Tells which cell formats (XF records) show numbers as dates or times:
// the built-in date and time formats, and the workbook's own format codes
// (FORMAT records) made of date and time parts rather than digits.
class BiffNumberFormats final
{
public:
    void addFormat(quint16 index, const QString &code);
    // XF records come in index order; each names its number format.
    void addXf(quint16 formatIndex);
    bool isDateOrTime(quint16 xf) const;

    static bool isDateOrTimeCode(QStringView code);
    static bool isBuiltInDateOrTime(quint16 formatIndex);

private:
    QHash<quint16, bool> m_custom; // format index -> shows a date or time
    std::vector<quint16> m_xfFormats;
};
