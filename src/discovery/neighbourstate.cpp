/*
 * Shared search state behind one mutex: each locked method copies in or out of the claim slots,
 * the ARP candidates, the next-hop list or the connection's ifTable, so threads see whole values.
 * Completion is tracked apart from the lock, with an atomic count of running data workers and two
 * flags set on the GUI thread. allEndedIfDone combines them so that allEnded fires once, after
 * searchEnded.
 */
#include "discovery/neighbourstate.h"

#include "discovery/neighbourops.h"
#include "discovery/neighbourrules.h"
#include "snmp/connection.h"

#include <algorithm>

NeighbourState::NeighbourState(Connection &connection, const NeighbourTiming &timing, NeighbourNotices notices)
    : m_connection(connection), m_timing(timing), m_notices(std::move(notices)),
      m_claimed(size_t(std::max(0, connection.ifCount)), 0)
{
}

bool NeighbourState::claimIfIndex(int ifIndex)
{
    QMutexLocker lock(&m_lock);
    return NeighbourOps::claimIfIndex(m_claimed, ifIndex);
}

std::vector<int> NeighbourState::claimedIfIndexes() const
{
    QMutexLocker lock(&m_lock);
    std::vector<int> claimed;
    // Zeros are free slots and are left out. Slots are filled first-free and are never emptied, so
    // the result lists the ifIndexes in claim order.
    for (int ifIndex : m_claimed) {
        if (ifIndex != 0)
            claimed.push_back(ifIndex);
    }
    return claimed;
}

void NeighbourState::addArpCandidate(const ArpCandidate &candidate)
{
    QMutexLocker lock(&m_lock);
    m_arp.push_back(candidate);
}

bool NeighbourState::arpCandidate(const QString &address, ArpCandidate &found) const
{
    QMutexLocker lock(&m_lock);
    // A linear search returns the first candidate with the address; later entries with the same
    // address are kept but never returned here.
    const auto it = std::find_if(m_arp.begin(), m_arp.end(),
                                 [&address](const ArpCandidate &c) { return c.address == address; });
    if (it == m_arp.end())
        return false;
    found = *it;
    return true;
}

std::vector<ArpCandidate> NeighbourState::arpCandidates() const
{
    QMutexLocker lock(&m_lock);
    // A copy is returned, so callers iterate without holding the lock.
    return m_arp;
}

bool NeighbourState::nextHopHandled(const QString &nextHop) const
{
    QMutexLocker lock(&m_lock);
    return m_nextHops.contains(nextHop);
}

void NeighbourState::addNextHop(const QString &nextHop)
{
    QMutexLocker lock(&m_lock);
    // The check and the insert share one lock, so two threads adding the same next hop leave one
    // entry.
    if (!m_nextHops.contains(nextHop))
        m_nextHops << nextHop;
}

QStringList NeighbourState::nextHops() const
{
    QMutexLocker lock(&m_lock);
    return m_nextHops;
}

void NeighbourState::setCell(int row, int column, const QString &text)
{
    QMutexLocker lock(&m_lock);
    IfTableColumns &table = m_connection.ifTable;
    // Each column is bounds-checked on its own, since column lengths may differ; a row or column
    // out of range is ignored.
    if (column < 0 || size_t(column) >= table.size() || row < 0 || size_t(row) >= table[size_t(column)].size())
        return;
    table[size_t(column)][size_t(row)] = text;
}

void NeighbourState::appendLine(int row, int column, const QString &line, bool firstLine)
{
    QMutexLocker lock(&m_lock);
    IfTableColumns &table = m_connection.ifTable;
    if (column < 0 || size_t(column) >= table.size() || row < 0 || size_t(row) >= table[size_t(column)].size())
        return;
    NeighbourRules::appendLine(table[size_t(column)][size_t(row)], line, firstLine);
}

QString NeighbourState::cell(int row, int column) const
{
    QMutexLocker lock(&m_lock);
    const IfTableColumns &table = m_connection.ifTable;
    if (column < 0 || size_t(column) >= table.size() || row < 0 || size_t(row) >= table[size_t(column)].size())
        return {};
    return table[size_t(column)][size_t(row)];
}

IfTableColumns NeighbourState::table() const
{
    QMutexLocker lock(&m_lock);
    return m_connection.ifTable;
}

void NeighbourState::dataWorkerStarted()
{
    // No lock is taken here: the counter is atomic.
    ++m_dataRunning;
}

void NeighbourState::dataWorkerEnded(const std::shared_ptr<Connection> &connection)
{
    // The count drops before the check, so the last worker to end is the one that can trigger
    // allEnded.
    --m_dataRunning;
    allEndedIfDone(connection);
}

void NeighbourState::searchEnded(const std::shared_ptr<Connection> &connection)
{
    // The flag is set before the notice runs, so the check below sees the search as over.
    m_searchEnded = true;
    if (m_notices.searchEnded)
        m_notices.searchEnded(connection);
    allEndedIfDone(connection);
}

void NeighbourState::allEndedIfDone(const std::shared_ptr<Connection> &connection)
{
    // Example: the search ends with two workers running, so nothing fires. The first worker ends
    // (count 1), still nothing. The second ends (count 0), and allEnded fires; m_allEnded then
    // makes any later call a no-op.
    if (!m_searchEnded || m_allEnded || m_dataRunning > 0)
        return;
    m_allEnded = true;
    if (m_notices.allEnded)
        m_notices.allEnded(connection);
}
