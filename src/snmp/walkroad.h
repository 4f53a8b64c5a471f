#pragma once

#include <atomic>
#include <memory>

class CTarget;

// How the walks of one connection read a device's tables. The seed road,
// the default, sends one binding per request (GETNEXT). The bulk road,
// which the user chooses, reads with GETBULK, but only from SNMPv2c
// targets: an SNMPv1 target always gets the seed road. Copies of a bulk
// road share what they learn about the agent: max-repetitions halved after
// a tooBig answer, and, once a GETBULK has been answered with an error or
// not at all, the seed road for the rest of the connection.
class WalkRoad final
{
public:
    static constexpr int DefaultMaxRepetitions = 25;

    // The seed road.
    WalkRoad() = default;
    static WalkRoad bulk(int maxRepetitions = DefaultMaxRepetitions);

    bool bulkChosen() const { return m_bulk != nullptr; }
    // Whether requests to target go as GETBULK now.
    bool bulkFor(const CTarget &target) const;
    int maxRepetitions() const;

    // The agent answered a GETBULK of `repetitions` with tooBig: later
    // requests ask for half as many. False when they cannot get smaller.
    bool halveRepetitions(int repetitions) const;
    // The agent answered a GETBULK with an error or not at all.
    void refuseBulk() const;

private:
    struct Shared
    {
        std::atomic<int> repetitions{DefaultMaxRepetitions};
        std::atomic<bool> refused{false};
    };
    std::shared_ptr<Shared> m_bulk;
};
