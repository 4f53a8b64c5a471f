/*
 * Decodes one block at a time; a CR ending a block is kept in m_pendingCr and resolved by the
 * first byte of the next call, or emitted when last is set.
 */
#include "platform/tftp/netasciidecoder.h"

std::string NetasciiDecoder::decode(std::string_view block, bool last)
{
    std::string out;
    out.reserve(block.size() + 1);
    for (const char c : block) {
        if (m_pendingCr) {
            m_pendingCr = false;
            if (c == '\n') {
                out.push_back('\n');
                continue;
            }
            out.push_back('\r');
            if (c == '\0')
                continue;
        }
        if (c == '\r')
            m_pendingCr = true;
        else
            out.push_back(c);
    }
    if (last && m_pendingCr) {
        m_pendingCr = false;
        out.push_back('\r');
    }
    return out;
}
