#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// ICMP echo, one request at a time with a chosen time-to-live: the answer
// is the address that replied (a router's time-exceeded report or the
// destination's own echo reply, any ICMP report quoting our request) with
// the round-trip time, or none within the wait. Only answers to this
// object's own requests count: each request carries the object's
// identifier and a sequence number of its own, and an answer must quote
// both (a raw socket sees every ICMP packet of the machine).
//
// Two kinds of socket can do this on Linux: the unprivileged ICMP datagram
// socket, open to the groups that net.ipv4.ping_group_range admits, and the
// raw ICMP socket, open to root and to programs given cap_net_raw.
// Addresses are IPv4 in host byte order.
class IcmpEcho final
{
public:
    enum class Kind { Datagram, Raw };

    struct Reply
    {
        bool answered = false;
        uint32_t from = 0;
        unsigned long roundTripMs = 0;
    };

    // A datagram socket where this user may open one, otherwise a raw
    // socket; none when neither can be opened.
    static std::unique_ptr<IcmpEcho> open();
    // Only the given kind; none when it cannot be opened.
    static std::unique_ptr<IcmpEcho> open(Kind kind);
    ~IcmpEcho();
    IcmpEcho(const IcmpEcho &) = delete;
    IcmpEcho &operator=(const IcmpEcho &) = delete;

    Kind kind() const { return m_kind; }
    // The identifier every request of this object carries.
    uint16_t identifier() const { return m_identifier; }
    // The sequence number the next request carries.
    uint16_t nextSequence() const { return m_sequence; }

    // Sends one echo request with data as its payload and waits up to
    // timeoutMs for its answer. A request that cannot be sent (no route)
    // has no answer.
    Reply echo(uint32_t destination, int ttl, const std::string &data, int timeoutMs);

private:
    IcmpEcho(int fd, Kind kind, uint16_t identifier);

    int m_fd = -1;
    Kind m_kind = Kind::Raw;
    uint16_t m_identifier = 0;
    uint16_t m_sequence = 1;
};

// How an incoming packet is recognised as the answer to one request. Kept
// apart from the sockets so that the rules can be tried on any bytes.
namespace IcmpMatch {

// The Internet checksum of data.
uint16_t checksum(const uint8_t *data, size_t length);

// An echo request message (ICMP header and payload) with its checksum.
std::string echoRequest(uint16_t identifier, uint16_t sequence, const std::string &payload);

// A whole IPv4 packet as a raw socket reads it: true, with the sender in
// from, when it is the echo reply to (identifier, sequence) or an ICMP
// error report that quotes that request sent to destination.
bool rawAnswer(const uint8_t *packet, size_t length, uint16_t identifier, uint16_t sequence,
               uint32_t destination, uint32_t &from);

// An ICMP message as a datagram socket reads it: true when it is the echo
// reply to (identifier, sequence).
bool datagramReply(const uint8_t *message, size_t length, uint16_t identifier, uint16_t sequence);

// The request (its ICMP header on) quoted by an error report on a
// datagram socket's error queue: true when it is ours.
bool datagramError(const uint8_t *quoted, size_t length, uint16_t identifier, uint16_t sequence);

} // namespace IcmpMatch
