// Any bytes read as an RTF document; what is read is written back as RTF
// and read again, which must give the same text and colours.
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The colour of every character, as the runs give it (later runs win).
QList<int> colours(const RtfDocument &document)
{
    QList<int> perCharacter(document.text.size(), -1);
    for (const RtfColorRun &run : document.colorRuns) {
        const int colour = run.color.red << 16 | run.color.green << 8 | run.color.blue;
        for (qsizetype i = qMax(run.start, 0); i < qMin<qsizetype>(qsizetype(run.start) + run.length, perCharacter.size()); ++i)
            perCharacter[i] = colour;
    }
    return perCharacter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfReadResult first = RtfReader::read(bytes);
    if (!first.ok())
        return 0;
    const RtfReadResult second = RtfReader::read(RtfWriter::write(first.document));
    if (!second.ok()) {
        std::fprintf(stderr, "written document not readable: %s\n", qPrintable(second.error));
        std::abort();
    }
    if (second.document.text != first.document.text) {
        std::fprintf(stderr, "text changed by write and read\n");
        std::abort();
    }
    if (colours(second.document) != colours(first.document)) {
        std::fprintf(stderr, "colours changed by write and read\n");
        std::abort();
    }
    return 0;
}
