/*
 * Recognises which received ICMP packets answer an echo request this program sent, and builds such
 * requests. A raw-socket packet starts with its IPv4 header, which is skipped to reach the ICMP
 * message. An echo reply matches when its type, code 0, identifier and sequence are ours. An error
 * report matches when the request it quotes carries them and was addressed to our destination. The
 * datagram variants take the ICMP message or the quoted echo header directly, without an IP
 * header.
 */
#include "platform/icmp/icmpecho.h"

namespace {

constexpr uint8_t EchoReply = 0;
constexpr uint8_t EchoRequest = 8;
constexpr uint8_t ProtocolIcmp = 1;
constexpr size_t IcmpHeader = 8;
constexpr size_t MinIpHeader = 20;

uint16_t read16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t read32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Length of the IPv4 header at packet, or 0 when there is none.
size_t ipHeaderLength(const uint8_t *packet, size_t length)
{
    if (length < MinIpHeader || (packet[0] >> 4) != 4)
        return 0;
    // The low nibble counts 32-bit words: 0x45 gives 5 * 4 = 20 bytes; a count under 5, or a
    // header running past the packet's end, yields 0.
    const size_t header = size_t(packet[0] & 0x0F) * 4;
    return header >= MinIpHeader && header <= length ? header : 0;
}

// Types that report on a datagram we sent, quoting its start: destination
// unreachable, source quench, redirect, time exceeded, parameter problem.
bool isErrorReport(uint8_t type)
{
    return type == 3 || type == 4 || type == 5 || type == 11 || type == 12;
}

bool isOurEcho(const uint8_t *icmp, size_t length, uint8_t type, uint16_t identifier, uint16_t sequence)
{
    return length >= IcmpHeader && icmp[0] == type && icmp[1] == 0 && read16(icmp + 4) == identifier
        && read16(icmp + 6) == sequence;
}

} // namespace

namespace IcmpMatch {

uint16_t checksum(const uint8_t *data, size_t length)
{
    uint32_t sum = 0;
    // Sums big-endian 16-bit words in 32 bits and pads an odd last byte with a zero low byte;
    // carries are then folded back until the sum fits 16 bits, and the result is inverted.
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += read16(data + i);
    if (length % 2)
        sum += uint32_t(data[length - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

std::string echoRequest(uint16_t identifier, uint16_t sequence, const std::string &payload)
{
    // Bytes 2 and 3 stay zero while the checksum is computed over the whole message, then receive
    // it.
    std::string message(IcmpHeader, '\0');
    message[0] = char(EchoRequest);
    message[4] = char(identifier >> 8);
    message[5] = char(identifier & 0xFF);
    message[6] = char(sequence >> 8);
    message[7] = char(sequence & 0xFF);
    message += payload;
    const uint16_t sum = checksum(reinterpret_cast<const uint8_t *>(message.data()), message.size());
    message[2] = char(sum >> 8);
    message[3] = char(sum & 0xFF);
    return message;
}

bool rawAnswer(const uint8_t *packet, size_t length, uint16_t identifier, uint16_t sequence,
               uint32_t destination, uint32_t &from)
{
    const size_t header = ipHeaderLength(packet, length);
    if (header == 0 || packet[9] != ProtocolIcmp)
        return false;
    const uint8_t *icmp = packet + header;
    const size_t icmpLength = length - header;
    if (icmpLength < IcmpHeader)
        return false;
    // Bytes 12 to 15 of the IPv4 header hold the sender's address; from is written only when the
    // packet matches.
    const uint32_t sender = read32(packet + 12);
    if (icmp[0] == EchoReply) {
        if (!isOurEcho(icmp, icmpLength, EchoReply, identifier, sequence))
            return false;
        from = sender;
        return true;
    }
    if (!isErrorReport(icmp[0]))
        return false;
    // The report quotes the IP header of our request and at least the
    // first 8 bytes after it: our echo header.
    const uint8_t *quoted = icmp + IcmpHeader;
    const size_t quotedLength = icmpLength - IcmpHeader;
    const size_t quotedHeader = ipHeaderLength(quoted, quotedLength);
    // Offset 16 of the quoted header is its destination address, compared with the host we asked.
    if (quotedHeader == 0 || quoted[9] != ProtocolIcmp || read32(quoted + 16) != destination)
        return false;
    if (!isOurEcho(quoted + quotedHeader, quotedLength - quotedHeader, EchoRequest, identifier, sequence))
        return false;
    from = sender;
    return true;
}

bool datagramReply(const uint8_t *message, size_t length, uint16_t identifier, uint16_t sequence)
{
    return isOurEcho(message, length, EchoReply, identifier, sequence);
}

bool datagramError(const uint8_t *quoted, size_t length, uint16_t identifier, uint16_t sequence)
{
    return isOurEcho(quoted, length, EchoRequest, identifier, sequence);
}

} // namespace IcmpMatch
