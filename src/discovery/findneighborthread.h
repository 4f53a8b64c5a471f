#pragma once

#include "discovery/neighbourstate.h"

#include <QThread>

#include <memory>

class Connection;

// The neighbour search of one connection, started once its interface table
// is filled: the CDP step for a Cisco device, then, by device class, the
// VLAN next-hop step with the ARP sweep (layer-3 switch), the ARP sweep
// (layer-2 switch) or the router next-hop step (router). It fills the
// neighbour columns of the connection's own table and starts a
// neighbour-data worker for each neighbour found by address. Frees itself
// when done.
class FindNeighborThread final : public QThread
{
    Q_OBJECT

public:
    // Gives connection a fresh search state with the current default
    // timing, attaches notices and starts the search at once.
    static FindNeighborThread *start(std::shared_ptr<Connection> connection, NeighbourNotices notices);

protected:
    void run() override;

private:
    explicit FindNeighborThread(std::shared_ptr<Connection> connection);

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<NeighbourState> m_state;
};
