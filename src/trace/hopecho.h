#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What the hop probe needs of ICMP: one echo request with a TTL and its
// answer. The system's ICMP socket does it (systemHopEcho); tests give a
// scripted one.
class HopEcho
{
public:
    struct Reply
    {
        bool answered = false;
        uint32_t from = 0;          // host byte order
        unsigned long roundTripMs = 0;
    };

    virtual ~HopEcho() = default;
    virtual Reply echo(uint32_t destination, int ttl, const std::string &data, int timeoutMs) = 0;
};

// The system's ICMP echo; none when no ICMP socket can be opened.
std::unique_ptr<HopEcho> systemHopEcho();
