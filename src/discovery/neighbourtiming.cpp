/*
 * One process-wide NeighbourTiming is held behind a mutex. Readers get a copy, and NeighbourState
 * keeps its own const copy, so setDefaults does not change a search already built.
 */
#include "discovery/neighbourtiming.h"

#include <mutex>

namespace {
std::mutex s_mutex;
NeighbourTiming s_defaults;
} // namespace

NeighbourTiming NeighbourTiming::defaults()
{
    std::lock_guard lock(s_mutex);
    return s_defaults;
}

void NeighbourTiming::setDefaults(const NeighbourTiming &timing)
{
    std::lock_guard lock(s_mutex);
    s_defaults = timing;
}
