// Any bytes opened as an .xls file: they give a sheet or an error, and a
// sheet's cells give their texts.
#include "platform/workbook/workbook.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const WorkbookReadResult read = readWorkbookData(bytes, QStringLiteral("fuzz.xls"));
    if (read.ok() == !read.error.isEmpty())
        std::abort();
    if (!read.ok() && !read.sheet.isEmpty())
        std::abort(); // a refused file shows no cells
    const WorkbookSheet &sheet = read.sheet;
    if (sheet.rowCount() > WorkbookSheet::MaxRows || sheet.columnCount() > WorkbookSheet::MaxColumns)
        std::abort();
    // The corners of the used range hold values; a few cells everywhere else.
    if (!sheet.isEmpty() && sheet.cell(sheet.rowCount() - 1, 0).isEmpty()) {
        bool lastRowHasValue = false;
        for (int c = 0; c < sheet.columnCount() && !lastRowHasValue; ++c)
            lastRowHasValue = !sheet.cell(sheet.rowCount() - 1, c).isEmpty();
        if (!lastRowHasValue)
            std::abort();
    }
    for (int r = 0; r < qMin(sheet.rowCount(), 32); ++r)
        for (int c = 0; c < qMin(sheet.columnCount(), 16); ++c) {
            (void)sheet.cell(r, c);
            (void)sheet.number(r, c);
        }
    return 0;
}
