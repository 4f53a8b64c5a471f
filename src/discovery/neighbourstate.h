#pragma once

#include "core/iftable.h"
#include "discovery/neighbourtiming.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Connection;

// One candidate of the ARP sweep: an address from the managed device's ARP
// table, the VLAN of the interface it was learnt on and its MAC address
// (raw octets).
struct ArpCandidate
{
    QString address;
    QString vlan;
    std::string mac;
};

// What the owner of a neighbour search is told. searchEnded and allEnded
// run on the GUI thread; dataWritten runs on the neighbour-data worker that
// wrote a cell, right after the write.
struct NeighbourNotices
{
    using Notice = std::function<void(const std::shared_ptr<Connection> &)>;
    // The discovery worker has ended; neighbour-data workers may still run.
    Notice searchEnded;
    // The discovery worker and every neighbour-data worker it started have
    // ended (after searchEnded).
    Notice allEnded;
    // A neighbour-data worker wrote text into column of row, for the
    // neighbour it was given by address.
    std::function<void(const std::shared_ptr<Connection> &, int row, int column, const QString &text,
                       const QString &address)>
        dataWritten;
};

// The working state of one connection's neighbour search: the interfaces
// that already have a neighbour, the ARP sweep's candidates, the next hops
// handled, and the neighbour columns of the connection's interface table.
// The discovery worker, the ARP sweep's response handler and the
// neighbour-data workers all reach it at once, so each operation holds one
// lock, and no reader ever meets a cell half written. Requests to devices
// are never made while the lock is held.
class NeighbourState final
{
public:
    NeighbourState(Connection &connection, const NeighbourTiming &timing, NeighbourNotices notices);

    Connection &connection() const { return m_connection; }
    const NeighbourTiming &timing() const { return m_timing; }
    const NeighbourNotices &notices() const { return m_notices; }

    // Enters ifIndex among the interfaces that have a neighbour: one slot
    // per interface row, a free slot holding 0. False when it is there
    // already or no slot is free (so 0 is never claimed while one is).
    bool claimIfIndex(int ifIndex);
    std::vector<int> claimedIfIndexes() const;

    // ARP sweep candidates, in ARP walk order; the first with address.
    void addArpCandidate(const ArpCandidate &candidate);
    bool arpCandidate(const QString &address, ArpCandidate &found) const;
    std::vector<ArpCandidate> arpCandidates() const;

    // Next hops that the VLAN next-hop step has handled.
    bool nextHopHandled(const QString &nextHop) const;
    void addNextHop(const QString &nextHop);
    QStringList nextHops() const;

    // The neighbour columns of the connection's table. Rows outside the
    // table are ignored.
    void setCell(int row, int column, const QString &text);
    void appendLine(int row, int column, const QString &line, bool firstLine);
    QString cell(int row, int column) const;
    // A copy of the whole table, consistent with every write so far.
    IfTableColumns table() const;

    // Neighbour-data workers: counted up when one starts (any thread) and
    // down on the GUI thread when it has ended.
    void dataWorkerStarted();
    void dataWorkerEnded(const std::shared_ptr<Connection> &connection);
    // On the GUI thread, when the discovery worker has ended.
    void searchEnded(const std::shared_ptr<Connection> &connection);
    bool hasSearchEnded() const { return m_searchEnded; }
    int dataWorkersRunning() const { return m_dataRunning; }

private:
    void allEndedIfDone(const std::shared_ptr<Connection> &connection);

    Connection &m_connection;
    const NeighbourTiming m_timing;
    const NeighbourNotices m_notices;

    mutable QMutex m_lock;
    std::vector<int> m_claimed;
    std::vector<ArpCandidate> m_arp;
    QStringList m_nextHops;

    std::atomic<int> m_dataRunning{0};
    bool m_searchEnded = false; // GUI thread only
    bool m_allEnded = false;    // GUI thread only
};
