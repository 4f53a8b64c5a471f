#include "discovery/discoverycontext.h"

#include "discovery/getneidatathread.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"

DiscoveryContext::DiscoveryContext(std::shared_ptr<Connection> connection, std::shared_ptr<NeighbourState> state)
    : m_connection(std::move(connection)), m_state(std::move(state)),
      m_managed{m_connection->mgmtTarget, m_connection->mgmtAddr, m_connection->devVendor}
{
}

bool DiscoveryContext::recordNeighbour(int ifIndex, const QString &address) const
{
    if (!m_state->claimIfIndex(ifIndex))
        return false;
    const int row = m_connection->rowOfIfIndex(ifIndex);
    if (row >= 0)
        recordOnRow(row, address);
    return true;
}

void DiscoveryContext::recordOnRow(int row, const QString &address) const
{
    m_state->setCell(row, IfColumn::NeighbourIp, address);
    GetNeiDataThread::start(m_connection, row, address);
}

bool DiscoveryContext::locateByMac(Snmp &snmp, const QString &vlanText, const std::string &mac,
                                   const QString &address) const
{
    return NeighbourOps::locateByMac(snmp, m_managed, vlanText, mac,
                                     [this, &address](int ifIndex) { return recordNeighbour(ifIndex, address); });
}
