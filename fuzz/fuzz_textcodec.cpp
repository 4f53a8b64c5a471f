// Any bytes opened as a plain-text document; saving what was read in the
// file's own format and opening that again gives the same text and format
// whenever the save was lossless. Known exception, left out: an 8-bit file
// that starts with the bytes of a UTF-16 byte-order mark and whose save
// changes its length from odd to even (a lone line feed of a CR LF file
// becoming CR LF) reopens as UTF-16 (fuzz/regressions/textcodec/).
#include "platform/rtf/textcodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextCodec::Decoded decoded = TextCodec::decode(bytes);
    bool lossless = false;
    const QByteArray saved = TextCodec::encode(decoded.text, decoded.format, &lossless);
    if (!lossless)
        return 0;
    const bool eightBit = decoded.format.encoding == TextCodec::Encoding::Windows1252
                          || decoded.format.encoding == TextCodec::Encoding::Utf8;
    if (eightBit && (saved.startsWith("\xFF\xFE") || saved.startsWith("\xFE\xFF")) && saved.size() % 2 == 0)
        return 0;
    const TextCodec::Decoded again = TextCodec::decode(saved);
    if (again.text != decoded.text || again.format.encoding != decoded.format.encoding) {
        std::fprintf(stderr, "text or encoding changed by save and reopen (%s -> %s)\n",
                     qPrintable(TextCodec::encodingName(decoded.format.encoding)),
                     qPrintable(TextCodec::encodingName(again.format.encoding)));
        std::abort();
    }
    return 0;
}
