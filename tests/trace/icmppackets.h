#pragma once

#include "platform/icmp/icmpecho.h"

#include <cstdint>
#include <string>

// ICMP messages as a router or a destination would send them, for the tests
// of the answer matching: echo replies and error reports that quote a
// request (its IP header and echo header).
namespace IcmpPackets {

inline void put16(std::string &s, size_t at, uint16_t v)
{
    s[at] = char(v >> 8);
    s[at + 1] = char(v & 0xFF);
}

inline void put32(std::string &s, size_t at, uint32_t v)
{
    put16(s, at, uint16_t(v >> 16));
    put16(s, at + 2, uint16_t(v & 0xFFFF));
}

inline void fillChecksum(std::string &message)
{
    put16(message, 2, 0);
    put16(message, 2, IcmpMatch::checksum(reinterpret_cast<const uint8_t *>(message.data()), message.size()));
}

// An IPv4 header of 20 bytes (or more with options) carrying protocol.
inline std::string ipHeader(uint32_t source, uint32_t destination, uint8_t protocol, size_t payload,
                            size_t optionBytes = 0)
{
    std::string h(20 + optionBytes, '\0');
    h[0] = char(0x40 | ((20 + optionBytes) / 4));
    put16(h, 2, uint16_t(h.size() + payload));
    h[8] = 1;
    h[9] = char(protocol);
    put32(h, 12, source);
    put32(h, 16, destination);
    return h;
}

inline std::string echoReply(uint16_t identifier, uint16_t sequence, const std::string &payload = std::string(32, '0'))
{
    std::string m = IcmpMatch::echoRequest(identifier, sequence, payload);
    m[0] = 0;
    fillChecksum(m);
    return m;
}

// An error report of type (11 time exceeded, 3 unreachable) quoting an echo
// request (identifier, sequence) that was sent to destination.
inline std::string errorReport(uint8_t type, uint32_t requestSource, uint32_t destination, uint16_t identifier,
                               uint16_t sequence, uint8_t quotedProtocol = 1)
{
    const std::string echo = IcmpMatch::echoRequest(identifier, sequence, std::string(32, '0')).substr(0, 8);
    std::string m(8, '\0');
    m[0] = char(type);
    m += ipHeader(requestSource, destination, quotedProtocol, echo.size()) + echo;
    fillChecksum(m);
    return m;
}

// The whole IPv4 packet a raw socket reads for message from source.
inline std::string packet(uint32_t source, uint32_t destination, const std::string &message, size_t optionBytes = 0)
{
    return ipHeader(source, destination, 1, message.size(), optionBytes) + message;
}

inline uint32_t ip(int a, int b, int c, int d)
{
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
}

} // namespace IcmpPackets
