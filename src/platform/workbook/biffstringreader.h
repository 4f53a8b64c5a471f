#pragma once

#include <QByteArrayView>

#include <vector>

class WorkbookTexts;

// Reads BIFF8 Unicode strings from a record body that may carry on in
// CONTINUE records (the shared-string table, a formula's string result).
// Each string is a character count, an option byte (bit 0: two bytes a
// character; bit 3: formatting runs follow; bit 2: phonetic data follows),
// the characters, then the runs and phonetic data, which are skipped. Where
// the characters cross into the next record, that record starts with a
// fresh option byte; nothing else is repeated.
class BiffStringReader final
{
public:
    BiffStringReader(QByteArrayView first, std::vector<QByteArrayView> continues);

    // Reads one string into texts and returns its index there; -1 if the
    // data ends inside it or splits a character. shortCount: the count is
    // one byte (sheet names), not two.
    qsizetype read(WorkbookTexts &texts, bool shortCount = false);
    // True when no data is left in this record or its CONTINUE records.
    bool atEnd();
    bool skip(quint64 count);

private:
    qsizetype left() const { return m_segments[m_segment].size() - m_pos; }
    // Moves to the next record that has data left; false when none has.
    bool advance();
    bool readField(void *out, qsizetype size);
    bool readCharacters(quint32 count, bool wide, WorkbookTexts &texts);

    std::vector<QByteArrayView> m_segments;
    size_t m_segment = 0;
    qsizetype m_pos = 0;
};
