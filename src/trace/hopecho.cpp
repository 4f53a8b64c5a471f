/*
 * SystemHopEcho adapts IcmpEcho to HopEcho. It forwards each echo and copies the answered flag,
 * source and round-trip time into a HopEcho::Reply. systemHopEcho returns null whenever
 * IcmpEcho::open does.
 */
#include "trace/hopecho.h"

#include "platform/icmp/icmpecho.h"

namespace {

class SystemHopEcho final : public HopEcho
{
public:
    explicit SystemHopEcho(std::unique_ptr<IcmpEcho> icmp) : m_icmp(std::move(icmp)) {}

    Reply echo(uint32_t destination, int ttl, const std::string &data, int timeoutMs) override
    {
        const IcmpEcho::Reply answer = m_icmp->echo(destination, ttl, data, timeoutMs);
        return Reply{answer.answered, answer.from, answer.roundTripMs};
    }

private:
    std::unique_ptr<IcmpEcho> m_icmp;
};

} // namespace

std::unique_ptr<HopEcho> systemHopEcho()
{
    std::unique_ptr<IcmpEcho> icmp = IcmpEcho::open();
    if (!icmp)
        return nullptr;
    return std::make_unique<SystemHopEcho>(std::move(icmp));
}
