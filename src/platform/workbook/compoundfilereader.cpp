#include "platform/workbook/compoundfilereader.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr quint32 FirstMarker = 0xFFFFFFFB; // and above: free, end and table markers
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr qsizetype HeaderSize = 512;
constexpr qsizetype EntrySize = 128;
constexpr qsizetype MiniSectorSize = 64;
constexpr int HeaderFatEntries = 109;
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;

const QByteArray Signature = QByteArray::fromHex("d0cf11e0a1b11ae1");

// The document's sectors, FAT and directory, checked as they are loaded.
// Every method returns false and leaves the reason in m_error when the
// document breaks its own rules.
class Document final
{
public:
    explicit Document(QByteArrayView file) : m_file(file) {}

    bool load();
    // The directory entry of the stream named name in the root storage, or
    // NoEntry.
    quint32 findInRoot(const QString &name) const;
    bool readStream(quint32 entry, QByteArray *stream);
    const QString &error() const { return m_error; }

private:
    quint32 u32(qsizetype offset) const { return qFromLittleEndian<quint32>(m_file.data() + offset); }
    quint16 u16(qsizetype offset) const { return qFromLittleEndian<quint16>(m_file.data() + offset); }
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    qsizetype sectorOffset(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }
    bool loadFat();
    // The sectors of the chain from start: up to its end (limit -1), or at
    // most limit of them; false on a bad link or a chain that loops.
    bool chain(quint32 start, qsizetype limit, std::vector<quint32> *sectors, const char *what);
    // Copies the sectors into *out, the last one cut at the file's end;
    // false if a sector lies wholly past it.
    bool gather(const std::vector<quint32> &sectors, QByteArray *out, const char *what);
    bool loadMiniStream();
    QString entryName(quint32 entry) const;
    const char *entryAt(quint32 entry) const { return m_directory.constData() + qsizetype(entry) * EntrySize; }
    quint32 entryCount() const { return quint32(m_directory.size() / EntrySize); }
    quint64 entrySize(quint32 entry) const;
    quint32 entryStart(quint32 entry) const { return qFromLittleEndian<quint32>(entryAt(entry) + 0x74); }

    QByteArrayView m_file;
    QString m_error;
    qsizetype m_sectorSize = 512;
    quint32 m_sectors = 0; // sectors the file holds, the last one maybe cut short
    quint64 m_miniCutoff = 4096;
    bool m_version3 = true;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
};

bool Document::load()
{
    if (m_file.size() < HeaderSize)
        return fail(QStringLiteral("the file is shorter than its header"));
    const quint16 sectorShift = u16(0x1E);
    const quint16 miniShift = u16(0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        return fail(QStringLiteral("its header gives sector sizes the format does not have"));
    m_sectorSize = qsizetype(1) << sectorShift;
    m_version3 = sectorShift == 9;
    if (m_file.size() <= m_sectorSize)
        return fail(QStringLiteral("the file holds no sectors after its header"));
    m_sectors = quint32((m_file.size() - 1) / m_sectorSize); // sectors after the header
    m_miniCutoff = u32(0x38);
    if (!loadFat())
        return false;

    std::vector<quint32> sectors;
    if (!chain(u32(0x30), -1, &sectors, "directory") || !gather(sectors, &m_directory, "directory"))
        return false;
    m_directory.truncate(m_directory.size() - m_directory.size() % EntrySize);
    if (entryCount() == 0 || quint8(entryAt(0)[0x42]) != RootEntry)
        return fail(QStringLiteral("its directory does not start with the root entry"));
    return true;
}

bool Document::loadFat()
{
    // The FAT's sectors are listed in the header (the first 109) and then
    // in a chain of DIFAT sectors, each ending with the link to the next.
    const quint32 fatSectors = u32(0x2C);
    if (fatSectors > m_sectors)
        return fail(QStringLiteral("its header claims %1 FAT sectors in a file of %2 sectors")
                        .arg(fatSectors)
                        .arg(m_sectors));
    std::vector<quint32> list;
    list.reserve(fatSectors);
    for (int i = 0; i < HeaderFatEntries && list.size() < fatSectors; ++i)
        list.push_back(u32(0x4C + 4 * i));
    quint32 difat = u32(0x44);
    const qsizetype perDifat = m_sectorSize / 4 - 1;
    for (quint32 hops = 0; list.size() < fatSectors; ++hops) {
        if (difat >= m_sectors || hops >= m_sectors)
            return fail(QStringLiteral("its list of FAT sectors is broken"));
        const qsizetype offset = sectorOffset(difat);
        if (offset + m_sectorSize > m_file.size())
            return fail(QStringLiteral("its list of FAT sectors lies past the end of the file"));
        for (qsizetype i = 0; i < perDifat && list.size() < fatSectors; ++i)
            list.push_back(u32(offset + 4 * i));
        difat = u32(offset + 4 * perDifat);
    }

    m_fat.reserve(size_t(fatSectors) * size_t(m_sectorSize / 4));
    for (quint32 sector : list) {
        const qsizetype offset = sectorOffset(sector);
        if (sector >= m_sectors || offset + m_sectorSize > m_file.size())
            return fail(QStringLiteral("a FAT sector lies past the end of the file"));
        for (qsizetype i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(u32(offset + 4 * i));
    }
    return true;
}

bool Document::chain(quint32 start, qsizetype limit, std::vector<quint32> *sectors, const char *what)
{
    sectors->clear();
    quint32 sector = start;
    while (sector != EndOfChain && (limit < 0 || qsizetype(sectors->size()) < limit)) {
        if (sector >= FirstMarker)
            return fail(QStringLiteral("the sector chain of the %1 is broken").arg(QLatin1String(what)));
        if (sector >= m_sectors || sector >= m_fat.size())
            return fail(QStringLiteral("the %1 continues past the end of the file").arg(QLatin1String(what)));
        // A chain longer than the file has sectors runs in a circle.
        if (sectors->size() >= m_sectors)
            return fail(QStringLiteral("the sectors of the %1 run in a circle").arg(QLatin1String(what)));
        sectors->push_back(sector);
        sector = m_fat[sector];
    }
    return true;
}

bool Document::gather(const std::vector<quint32> &sectors, QByteArray *out, const char *what)
{
    out->clear();
    out->reserve(qsizetype(sectors.size()) * m_sectorSize);
    for (quint32 sector : sectors) {
        const qsizetype offset = sectorOffset(sector);
        if (offset >= m_file.size())
            return fail(QStringLiteral("the %1 lies past the end of the file").arg(QLatin1String(what)));
        out->append(m_file.sliced(offset, qMin(m_sectorSize, m_file.size() - offset)));
    }
    return true;
}

quint64 Document::entrySize(quint32 entry) const
{
    const quint64 size = qFromLittleEndian<quint64>(entryAt(entry) + 0x78);
    // Version 3 documents keep only 32 bits; writers leave junk in the rest.
    return m_version3 ? (size & 0xFFFFFFFF) : size;
}

QString Document::entryName(quint32 entry) const
{
    const char *data = entryAt(entry);
    // The length counts bytes with the closing zero. Where it is out of
    // range the name runs to its first zero character instead.
    const quint16 bytes = qFromLittleEndian<quint16>(data + 0x40);
    const qsizetype chars = (bytes >= 2 && bytes <= 64 && bytes % 2 == 0) ? bytes / 2 - 1 : 32;
    QString name;
    for (qsizetype i = 0; i < chars; ++i) {
        const char16_t c = qFromLittleEndian<quint16>(data + 2 * i);
        if (c == 0)
            break;
        name.append(QChar(c));
    }
    return name;
}

quint32 Document::findInRoot(const QString &name) const
{
    // The root's children form a tree through their left and right links;
    // each entry is visited once, whatever the links say.
    std::vector<bool> seen(entryCount());
    std::vector<quint32> pending{qFromLittleEndian<quint32>(entryAt(0) + 0x4C)};
    while (!pending.empty()) {
        const quint32 entry = pending.back();
        pending.pop_back();
        if (entry >= entryCount() || seen[entry])
            continue;
        seen[entry] = true;
        const char *data = entryAt(entry);
        if (quint8(data[0x42]) == StreamEntry && entryName(entry).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
        pending.push_back(qFromLittleEndian<quint32>(data + 0x44));
        pending.push_back(qFromLittleEndian<quint32>(data + 0x48));
    }
    return NoEntry;
}

bool Document::loadMiniStream()
{
    // The mini stream is the root entry's stream; the mini FAT links its
    // 64-byte pieces. Writers disagree on the header's count of mini FAT
    // sectors, so the chain alone says where the mini FAT ends.
    const quint64 size = entrySize(0);
    if (size > quint64(m_file.size()))
        return fail(QStringLiteral("its mini stream claims more bytes than the file holds"));
    std::vector<quint32> sectors;
    const qsizetype needed = qsizetype((size + m_sectorSize - 1) / m_sectorSize);
    if (!chain(entryStart(0), needed, &sectors, "mini stream") || !gather(sectors, &m_miniStream, "mini stream"))
        return false;
    if (quint64(m_miniStream.size()) < size)
        return fail(QStringLiteral("the mini stream ends before its size"));
    m_miniStream.truncate(qsizetype(size));

    QByteArray miniFat;
    if (!chain(u32(0x3C), -1, &sectors, "mini FAT") || !gather(sectors, &miniFat, "mini FAT"))
        return false;
    m_miniFat.resize(size_t(miniFat.size() / 4));
    for (size_t i = 0; i < m_miniFat.size(); ++i)
        m_miniFat[i] = qFromLittleEndian<quint32>(miniFat.constData() + 4 * i);
    return true;
}

bool Document::readStream(quint32 entry, QByteArray *stream)
{
    const quint64 size = entrySize(entry);
    if (size > quint64(m_file.size()))
        return fail(QStringLiteral("its workbook stream claims %1 bytes in a file of %2")
                        .arg(size)
                        .arg(m_file.size()));
    stream->clear();
    if (size >= m_miniCutoff) {
        std::vector<quint32> sectors;
        const qsizetype needed = qsizetype((size + m_sectorSize - 1) / m_sectorSize);
        if (!chain(entryStart(entry), needed, &sectors, "workbook stream")
            || !gather(sectors, stream, "workbook stream"))
            return false;
    } else if (size > 0) {
        // Small streams live in 64-byte pieces of the mini stream.
        if (!loadMiniStream())
            return false;
        const qsizetype needed = qsizetype((size + MiniSectorSize - 1) / MiniSectorSize);
        stream->reserve(needed * MiniSectorSize);
        quint32 sector = entryStart(entry);
        for (qsizetype i = 0; i < needed; ++i) {
            if (sector >= m_miniFat.size() || (qsizetype(sector) + 1) * MiniSectorSize > m_miniStream.size())
                return fail(QStringLiteral("the workbook stream continues past the end of the mini stream"));
            stream->append(m_miniStream.sliced(qsizetype(sector) * MiniSectorSize, MiniSectorSize));
            sector = m_miniFat[sector];
        }
    }
    if (quint64(stream->size()) < size)
        return fail(QStringLiteral("the workbook stream ends before its size"));
    stream->truncate(qsizetype(size));
    return true;
}

} // namespace

CompoundFileReader::Result CompoundFileReader::readStream(QByteArrayView file, const QStringList &names)
{
    Result result;
    if (!file.startsWith(Signature)) {
        result.status = Status::NotCompoundFile;
        return result;
    }
    Document document(file);
    if (!document.load()) {
        result.error = document.error();
        return result;
    }
    for (const QString &name : names) {
        const quint32 entry = document.findInRoot(name);
        if (entry == NoEntry)
            continue;
        if (!document.readStream(entry, &result.stream)) {
            result.error = document.error();
            result.stream.clear();
            return result;
        }
        result.status = Status::Read;
        return result;
    }
    result.status = Status::NoSuchStream;
    result.error = QStringLiteral("the document holds no %1 stream").arg(names.join(QStringLiteral(" or ")));
    return result;
}
