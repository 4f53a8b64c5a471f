#pragma once

#include "trace/hopecho.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// A hop probe's ICMP echo that answers from a script instead of the
// network: the answer for each TTL (none where the script has none), and
// optionally a TTL at which the probe is held until the test lets it go.
// It records the destination the probe asked for.
struct EchoScript
{
    std::map<int, HopEcho::Reply> answers;  // by TTL
    int holdAtTtl = 0;
    std::atomic<uint32_t> destination{0};
    std::atomic<int> probes{0};
    std::atomic<bool> holding{false};

    void answer(int ttl, uint32_t from, unsigned long ms = 0) { answers[ttl] = HopEcho::Reply{true, from, ms}; }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    void waitIfHeld(int ttl)
    {
        if (ttl != holdAtTtl)
            return;
        std::unique_lock<std::mutex> lock(m_lock);
        holding = true;
        // Bounded, so that a failing test cannot leave the probe parked.
        m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
        holding = false;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
};

class ScriptedEcho final : public HopEcho
{
public:
    explicit ScriptedEcho(std::shared_ptr<EchoScript> script) : m_script(std::move(script)) {}

    Reply echo(uint32_t destination, int ttl, const std::string &, int) override
    {
        m_script->destination = destination;
        ++m_script->probes;
        m_script->waitIfHeld(ttl);
        const auto it = m_script->answers.find(ttl);
        return it == m_script->answers.end() ? Reply{} : it->second;
    }

private:
    std::shared_ptr<EchoScript> m_script;
};

inline uint32_t ipv4(int a, int b, int c, int d)
{
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
}
