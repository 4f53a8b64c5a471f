#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The cell texts of a sheet kept end to end in one string, so that a table
// of many short texts costs four bytes a text beyond its characters. A
// text is built by appending characters and then closing it, which gives
// its index.
class WorkbookTexts final
{
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    qsizetype length(qsizetype index) const;
    QString at(qsizetype index) const;

    // Appends characters to the text being built.
    void appendLatin1(const uchar *bytes, qsizetype count);
    void appendUtf16LE(const uchar *bytes, qsizetype count);
    // Ends the text being built; returns its index.
    qsizetype close();
    // Drops the characters of the text being built.
    void discardOpen();

    qsizetype add(QStringView text);

private:
    qsizetype start(qsizetype index) const { return index == 0 ? 0 : qsizetype(m_ends[size_t(index - 1)]); }

    QString m_chars;
    std::vector<quint32> m_ends; // where each text ends in m_chars
};
