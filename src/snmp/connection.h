#pragma once

#include "core/iftable.h"
#include "snmp/ctarget.h"
#include "snmp/walkroad.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class NeighbourState;

// The working data of one connection to a managed device. The connect
// action fills the inputs; the probe writes the device values and shapes
// the table before it starts the column fillers, which then only read those
// values and each write the cells of their own column. The GUI thread reads
// the results after the phase that writes them has ended.
class Connection final
{
public:
    // What the connection's owner runs on the GUI thread when the probe,
    // and each column filler, has ended. Set before the probe starts.
    using Notice = std::function<void(const std::shared_ptr<Connection> &)>;
    Notice probeEnded;
    Notice fillerEnded;

    // Inputs, set before the probe starts.
    int snmpVer = 1;
    UdpAddress mgmtAddr;
    QStringList communityList;
    // How the probe and the fillers read tables: the seed road, or GETBULK
    // when the user chose it (taken only with SNMPv2c). Neighbour discovery
    // and path tracing may read the same way.
    WalkRoad road;

    // Written by the probe.
    CTarget mgmtTarget;
    QString devVendor;
    QString devSysName;
    QString devOsType;
    int devClass = 0;
    int ifCount = 0;
    std::vector<int> ifIndexList;
    IfTableColumns ifTable;
    std::atomic<int> snmpErr{0};
    std::atomic<bool> fillersStarted{false};

    // The running column fillers, counted down by their termination
    // notices under fillLock; reaching 0 marks the table filled.
    QMutex fillLock;
    int fillPending = 0;
    std::atomic<bool> ifTableFilled{false};

    // The neighbour search of this connection, once one has started
    // (discovery/neighbourstate.h): set on the GUI thread before its
    // worker runs. From then on the neighbour columns of ifTable are
    // written and read only through it.
    std::shared_ptr<NeighbourState> neighbours;

    // The first row whose ifIndex is ifIndex, or -1. Valid once the probe
    // has listed the interfaces.
    int rowOfIfIndex(int ifIndex) const;
    void indexRows();

private:
    std::unordered_map<int, int> m_rowByIfIndex;
};
