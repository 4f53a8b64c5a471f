// Any datagram as the TFTP receiver reads it: parsed, its options settled,
// its file name judged and a DATA payload decoded as netascii. What parses
// is built again and parses to the same packet; a name that is accepted
// is a plain name ending in "_config.txt".
#include "platform/tftp/netasciidecoder.h"
#include "platform/tftp/tftpfilename.h"
#include "platform/tftp/tftppacket.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkName(const std::string &name)
{
    if (!TftpFileName::refusal(name).empty())
        return;
    check(!name.empty() && name.size() <= TftpFileName::MaxLength && name.front() != '.');
    check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
    for (const char c : name)
        check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    std::string tail = name.substr(name.size() - TftpFileName::RequiredEnding.size());
    for (char &c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    check(tail == TftpFileName::RequiredEnding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view datagram(reinterpret_cast<const char *>(data), size);
    const auto packet = Tftp::parse(datagram);
    if (!packet)
        return 0;
    switch (packet->opcode) {
    case Tftp::Opcode::Rrq:
    case Tftp::Opcode::Wrq: {
        check(Tftp::makeRequest(packet->opcode, packet->fileName, packet->mode, packet->options) == datagram);
        const Tftp::Negotiation negotiation = Tftp::negotiate(packet->options);
        check(negotiation.blockSize >= Tftp::MinBlockSize && negotiation.blockSize <= Tftp::MaxBlockSize);
        check(negotiation.timeoutSeconds >= 0 && negotiation.timeoutSeconds <= 255);
        check(negotiation.acknowledged.size() <= 3);
        // An OACK goes out only with options in it (a plain ACK answers otherwise).
        if (!negotiation.acknowledged.empty()) {
            const auto oack = Tftp::parse(Tftp::makeOack(negotiation.acknowledged));
            check(oack && oack->options == negotiation.acknowledged);
        }
        checkName(packet->fileName);
        Tftp::modeFromText(packet->mode);
        break;
    }
    case Tftp::Opcode::Data: {
        check(Tftp::makeData(packet->block, packet->payload) == datagram);
        // Decoded in two blocks, split where the first byte says.
        NetasciiDecoder decoder;
        const std::size_t split = packet->payload.empty() ? 0 : uint8_t(packet->payload[0]) % packet->payload.size();
        const std::string text = decoder.decode(packet->payload.substr(0, split), false)
                                 + decoder.decode(packet->payload.substr(split), true);
        check(text.size() <= packet->payload.size());
        break;
    }
    case Tftp::Opcode::Ack:
        check(Tftp::makeAck(packet->block) == datagram);
        break;
    case Tftp::Opcode::Error: {
        const auto again = Tftp::parse(Tftp::makeError(Tftp::ErrorCode(packet->errorCode), packet->errorMessage));
        check(again && again->errorCode == packet->errorCode);
        check(packet->errorMessage.size() > 400 || again->errorMessage == packet->errorMessage);
        break;
    }
    case Tftp::Opcode::Oack:
        check(Tftp::makeOack(packet->options) == datagram);
        break;
    }
    return 0;
}
