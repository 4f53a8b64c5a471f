/*
 * Creates bulk roads and holds what all their copies learn about the agent in one Shared block,
 * using atomics so that concurrent walks can report to it.
 */
#include "snmp/walkroad.h"

#include "snmp/ctarget.h"

#include <algorithm>

WalkRoad WalkRoad::bulk(int maxRepetitions)
{
    WalkRoad road;
    road.m_bulk = std::make_shared<Shared>();
    // A request for zero or negative repetitions is clamped to 1.
    road.m_bulk->repetitions = std::max(maxRepetitions, 1);
    return road;
}

bool WalkRoad::bulkFor(const CTarget &target) const
{
    return m_bulk && !m_bulk->refused && target.get_version() == version2c;
}

int WalkRoad::maxRepetitions() const
{
    return m_bulk ? m_bulk->repetitions.load() : 1;
}

bool WalkRoad::halveRepetitions(int repetitions) const
{
    if (!m_bulk || repetitions <= 1)
        return false;
    // Concurrent walks may report the same answer size: it is halved once.
    int current = m_bulk->repetitions;
    const int wanted = std::max(repetitions / 2, 1);
    // The exchange only ever lowers the value. If another walk has already brought it to wanted or
    // below, the loop stops, so a report of 25 leaves 12 however many walks make it.
    while (current > wanted && !m_bulk->repetitions.compare_exchange_weak(current, wanted)) {
    }
    return true;
}

void WalkRoad::refuseBulk() const
{
    if (m_bulk)
        m_bulk->refused = true;
}
