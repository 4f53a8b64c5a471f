#pragma once

#include "discovery/neighbourops.h"

#include <QString>

#include <memory>

class Connection;
class NeighbourState;

// What every step of one neighbour search works with: the connection whose
// managed device is searched and the search's shared state, and the one
// way a step records a neighbour it found by address.
class DiscoveryContext final
{
public:
    DiscoveryContext(std::shared_ptr<Connection> connection, std::shared_ptr<NeighbourState> state);

    Connection &connection() const { return *m_connection; }
    NeighbourState &state() const { return *m_state; }
    // The managed device, for the bridge look-ups of LocateByMac.
    const NeighbourOps::ManagedDevice &managed() const { return m_managed; }

    // Records address as the neighbour on the interface ifIndex: claims the
    // interface (false when it is taken already), then, when the interface
    // has a row, writes the address into its "IP of Neighbour" cell and
    // starts a neighbour-data worker for it.
    bool recordNeighbour(int ifIndex, const QString &address) const;
    // The same for an interface row already claimed.
    void recordOnRow(int row, const QString &address) const;

    // LocateByMac: the port on which the managed device learnt mac in the
    // bridge of VLAN vlanText, recorded with address as its neighbour.
    bool locateByMac(Snmp &snmp, const QString &vlanText, const std::string &mac, const QString &address) const;

private:
    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<NeighbourState> m_state;
    NeighbourOps::ManagedDevice m_managed;
};
