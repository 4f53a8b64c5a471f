// Any bytes as the workbook stream of an .xls file: wrapped in a compound
// document as Excel would store it, then opened the way File > Open does.
// The first byte chooses a small stream (kept in the document's mini
// stream) or one padded to regular sectors.
#include "platform/workbook/compounddocument.h"
#include "platform/workbook/workbook.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool small = data[0] & 0x01;
    QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (!small && stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
    QString error;
    const QByteArray file = CompoundDocument::build(QStringLiteral("Workbook"), stream, &error);
    if (file.isEmpty())
        return 0;
    const WorkbookReadResult read = readWorkbookData(file, QStringLiteral("fuzz.xls"));
    if (read.ok() == !read.error.isEmpty() || (!read.ok() && !read.sheet.isEmpty()))
        std::abort();
    // A stream that lost its way in the container would show as damage
    // of the container, never of the workbook.
    if (read.error.contains(QStringLiteral("damaged or truncated")))
        std::abort();
    for (int r = 0; r < qMin(read.sheet.rowCount(), 32); ++r)
        for (int c = 0; c < qMin(read.sheet.columnCount(), 16); ++c)
            (void)read.sheet.cell(r, c);
    return 0;
}
