#include "discovery/getneidatathread.h"

#include "discovery/discoveryoids.h"
#include "discovery/neighbourops.h"
#include "discovery/neighbourrules.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"
#include "snmp/deviceoids.h"
#include "snmp/devicerules.h"
#include "snmp/snmpwalk.h"

#include <QCoreApplication>

#include <exception>

namespace {

// A walk that also tells whether its first request failed, which some
// steps treat as the neighbour not having the table at all. Columns indexed
// by one number are read ahead: a search through a big switch's ifName
// column goes at the agent's pace instead of one round trip per port.
struct Walked
{
    int status = SNMP_CLASS_SUCCESS;
    int rows = 0;
    bool firstRequestFailed() const { return status != SNMP_CLASS_SUCCESS && rows == 0; }
};

Walked walk(Snmp &snmp, const CTarget &target, const char *column, const std::function<bool(const Vb &)> &row)
{
    Walked walked;
    walked.status = walkColumn(snmp, target, Oid(column), WalkRoad(), [&](const Vb &vb) {
        ++walked.rows;
        return row(vb);
    });
    return walked;
}

QString text(const Vb &vb)
{
    return QString::fromStdString(vb.get_printable_value());
}

// The value of the first ifName row whose ifIndex is ifIndex (as text).
QString ifNameOf(Snmp &snmp, const CTarget &target, const QString &ifIndex, Walked *walked = nullptr)
{
    QString name;
    const Walked result = walk(snmp, target, DeviceOid::IfName, [&](const Vb &vb) {
        if (QString::number(vb.oid().last()) != ifIndex)
            return true;
        name = text(vb);
        return false;
    });
    if (walked)
        *walked = result;
    return name;
}

} // namespace

void GetNeiDataThread::start(std::shared_ptr<Connection> connection, int row, const QString &address)
{
    std::shared_ptr<NeighbourState> state = connection->neighbours;
    if (!state)
        return;
    state->dataWorkerStarted();
    auto *worker = new GetNeiDataThread(connection, row, address);
    // The worker object belongs to the GUI thread, so that its end is
    // counted and it is deleted there, whichever thread started it.
    worker->moveToThread(QCoreApplication::instance()->thread());
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(),
                     [state, connection] { state->dataWorkerEnded(connection); }, Qt::QueuedConnection);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->QThread::start();
}

GetNeiDataThread::GetNeiDataThread(std::shared_ptr<Connection> connection, int row, const QString &address)
    : m_connection(std::move(connection)), m_state(m_connection->neighbours), m_row(row), m_address(address)
{
}

void GetNeiDataThread::run()
{
    // Only a dotted address is asked; nothing here looks a name up.
    uint32_t ip = 0;
    if (!IpAddress::parseDotted(m_address.toStdString(), ip))
        return;
    UdpAddress address(m_address.toStdString());
    address.set_port(161);
    CTarget target;
    target.set_address(address);

    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    try {
        QString name;
        if (!trialCommunities(snmp, target, name))
            return;
        write(IfColumn::NeighbourId, name);

        const std::string services = getText(snmp, target, Oid(DeviceOid::SysServices), &status);
        if (status != SNMP_CLASS_SUCCESS)
            return;
        QString vendor;
        const int layers = toInt(services);
        const int kind = layers < 3 ? Layer2Switch : classify(snmp, target, layers, vendor);
        if (kind == Router)
            routerPort(snmp, target);
        else
            switchPort(snmp, target, vendor);
    } catch (const std::exception &) {
        // A value that is not a number ends the worker; what it wrote stays.
    }
}

// The first community of the list that the neighbour answers becomes the
// target's; the answer is the neighbour's name.
bool GetNeiDataThread::trialCommunities(Snmp &snmp, CTarget &target, QString &name)
{
    Pdu pdu;
    preparePdu(pdu, Oid(DeviceOid::SysName));
    for (const QString &community : std::as_const(m_connection->communityList)) {
        target.set_readcommunity(community.toStdString());
        if (snmp.get(pdu, target) != SNMP_CLASS_SUCCESS)
            continue;
        Vb vb;
        pdu.get_vb(vb, 0);
        name = text(vb);
        return true;
    }
    return false;
}

// Layer-3 switch or router (layers is three or more), as the probe tells
// the managed device's class, except that a description naming both
// vendors counts as Huawei.
int GetNeiDataThread::classify(Snmp &snmp, const CTarget &target, int layers, QString &vendor)
{
    vendor = NeighbourRules::neighbourVendor(QString::fromStdString(getText(snmp, target, Oid(DeviceOid::SysDescr))));
    return DeviceRules::readDeviceClass(snmp, target, layers, vendor);
}

// A router faces the managed device with the interface that holds the
// address by which it was found.
void GetNeiDataThread::routerPort(Snmp &snmp, const CTarget &target)
{
    QString facing;
    const Walked addresses = walk(snmp, target, DeviceOid::IpAdEntIfIndex, [&](const Vb &vb) {
        if (NeighbourRules::addressOfRow(vb.oid()) != m_address)
            return true;
        facing = text(vb);
        return false;
    });
    if (addresses.firstRequestFailed() || facing.isEmpty())
        return;
    Walked names;
    const QString port = ifNameOf(snmp, target, facing, &names);
    if (!names.firstRequestFailed() && !port.isEmpty())
        write(IfColumn::NeighbourPort, port);
}

// A switch faces the managed device with the bridge port on which it
// learnt the managed device's MAC address, in the bridge of the VLAN of
// the interface that holds the neighbour's address.
void GetNeiDataThread::switchPort(Snmp &snmp, CTarget &target, const QString &vendor)
{
    // The facing interface: the neighbour's own address in its ARP table,
    // or else in its address table.
    QString facing;
    walk(snmp, target, DiscoveryOid::IpNetToMediaPhysAddress, [&](const Vb &vb) {
        if (NeighbourRules::addressOfRow(vb.oid()) != m_address)
            return true;
        facing = NeighbourRules::arpRowIfIndex(vb.oid());
        return false;
    });
    if (facing.isEmpty()) {
        walk(snmp, target, DeviceOid::IpAdEntIfIndex, [&](const Vb &vb) {
            if (NeighbourRules::addressOfRow(vb.oid()) != m_address)
                return true;
            facing = text(vb);
            return false;
        });
    }
    // Without a facing interface no ARP row qualifies below, and without
    // the managed device's MAC address no bridge row matches: the port
    // stays unknown, so the remaining walks are not made.
    if (facing.isEmpty())
        return;

    // The managed device's MAC address, as the neighbour learnt it on
    // the facing interface for one of the managed device's own addresses.
    const std::vector<QString> &ipColumn = m_connection->ifTable[IfColumn::IpAddress];
    std::string mac;
    walk(snmp, target, DiscoveryOid::IpNetToMediaPhysAddress, [&](const Vb &vb) {
        const QString rowAddress = NeighbourRules::addressOfRow(vb.oid());
        if (NeighbourRules::arpRowIfIndex(vb.oid()) != facing || rowAddress == m_address
            || !NeighbourRules::isManagedDeviceAddress(ipColumn, rowAddress))
            return true;
        mac = vb.octets();
        return false;
    });
    if (mac.empty())
        return;

    const QString vlan = NeighbourOps::vlanFromPortName(ifNameOf(snmp, target, facing));
    target.set_readcommunity(NeighbourRules::neighbourBridgeCommunity(target.get_readcommunity(), vendor, vlan));
    const QString bridgePort = NeighbourOps::bridgePortOfMac(snmp, target, mac);
    if (bridgePort.isEmpty())
        return;
    const QString ifIndex = NeighbourOps::ifIndexOfBridgePort(snmp, target, bridgePort);
    if (ifIndex.isEmpty())
        return;
    const QString port = ifNameOf(snmp, target, ifIndex);
    if (!port.isEmpty())
        write(IfColumn::NeighbourPort, port);
}

void GetNeiDataThread::write(int column, const QString &text)
{
    m_state->setCell(m_row, column, text);
    if (m_state->notices().dataWritten)
        m_state->notices().dataWritten(m_connection, m_row, column, text, m_address);
}
