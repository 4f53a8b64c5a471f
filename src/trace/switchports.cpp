// The switch half of PathResolution: a switch's ARP table names only the
// VLAN interface on which a neighbour was learnt, so the physical port is
// found in the bridge table of that VLAN.
#include "trace/pathresolution.h"

#include "discovery/neighbourops.h"
#include "snmp/deviceoids.h"
#include "snmp/snmp.h"
#include "snmp/snmpwalk.h"
#include "trace/traceoids.h"
#include "trace/tracerun.h"

namespace {

// ifIndex values above this are routed ports of switches that number them
// so; their names carry no VLAN.
constexpr int RoutedPortIfIndex = 4000;

bool isRoutedPort(const QString &ifIndex)
{
    bool ok = false;
    const int value = ifIndex.toInt(&ok);
    return ok && value > RoutedPortIfIndex;
}

} // namespace

void PathResolution::resolveSwitchPorts(int k)
{
    checkStop();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return;
    }

    // The ARP entries of the previous device and of the next hop, with the
    // interfaces they were learnt on.
    const QString previousDevice = k == 0 ? m_run.localAddr : m_run.prevHopIp;
    const QString nextHop = m_run.hop(k + 1).ip;
    std::string prevMac;
    std::string nextMac;
    QString ingIf;
    QString egrIf;
    const Oid arp(TraceOid::IpNetToMediaPhysAddress);
    walkSubtree(snmp, m_run.mgmtTarget, arp, [&](const Vb &vb) {
        QString address;
        QString ifIndex;
        if (!addressOfRow(vb.oid(), arp.len(), address, &ifIndex))
            return true;
        if (address == previousDevice) {
            prevMac = vb.octets();
            ingIf = ifIndex;
            if (!egrIf.isEmpty())
                return false;
        }
        if (address == nextHop) {
            nextMac = vb.octets();
            egrIf = ifIndex;
            if (!ingIf.isEmpty())
                return false;
        }
        return true;
    });

    // The VLAN of each side, -1 for a side without an ARP entry. A name
    // without a VLAN number on a routed port makes the hop a router; on
    // any other port it leaves the sides not yet read at -1.
    int vlanIn = -1;
    int vlanOut = -1;
    try {
        if (!ingIf.isEmpty())
            vlanIn = vlanOfIfIndex(ingIf);
        if (!egrIf.isEmpty())
            vlanOut = vlanOfIfIndex(egrIf);
    } catch (const NumberFormatError &) {
        if (isRoutedPort(ingIf) || isRoutedPort(egrIf)) {
            resolveRouterPorts(k);
            return;
        }
    }
    if (vlanIn == 0 && vlanOut == 0) {
        resolveRouterPorts(k);
        return;
    }

    // The hop's own address on its egress interface, for the next hop.
    if (!egrIf.isEmpty()) {
        checkStop();
        const Oid column(DeviceOid::IpAdEntIfIndex);
        walkSubtree(snmp, m_run.mgmtTarget, column, [&](const Vb &vb) {
            if (QString::fromStdString(vb.get_printable_value()) != egrIf)
                return true;
            QString own;
            if (!addressOfRow(vb.oid(), column.len(), own))
                return true;
            m_run.prevHopIp = own;
            return false;
        });
    }

    const std::string base = m_run.mgmtTarget.get_readcommunity() + '@';
    if (vlanIn != -1)
        m_run.hopData[HopIngress][size_t(k)] = bridgeSidePort(vlanIn, prevMac, base);
    if (vlanOut != -1)
        m_run.hopData[HopEgress][size_t(k)] = bridgeSidePort(vlanOut, nextMac, base);
}

// Re-points the target at the bridge of one VLAN (the library defaults
// with the VLAN's community; a Huawei device keeps its plain community)
// and reads the name of the port on which mac was learnt there.
QString PathResolution::bridgeSidePort(int vlan, const std::string &mac, const std::string &base)
{
    checkStop();
    const std::string community = m_run.devVendor == QLatin1String("Huawei")
        ? m_run.mgmtTarget.get_readcommunity()
        : base + std::to_string(vlan);
    m_run.mgmtTarget.clear();
    m_run.mgmtTarget.set_address(m_run.mgmtAddr);
    m_run.mgmtTarget.set_readcommunity(community);

    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return {};
    }
    const QString bridgePort = NeighbourOps::bridgePortOfMac(snmp, m_run.mgmtTarget, mac);
    checkStop();
    const QString ifIndex = NeighbourOps::ifIndexOfBridgePort(snmp, m_run.mgmtTarget, bridgePort);
    return ifIndex.isEmpty() ? QString() : ifNameOfIfIndex(ifIndex);
}

int PathResolution::vlanOfIfIndex(const QString &ifIndex)
{
    checkStop();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return 0;
    }
    bool answered = false;
    QString vlan;
    status = walkColumn(snmp, m_run.mgmtTarget, Oid(DeviceOid::IfName), WalkRoad(), [&](const Vb &vb) {
        answered = true;
        if (QString::number(vb.oid().last()) != ifIndex)
            return true;
        vlan = NeighbourOps::vlanFromPortName(QString::fromStdString(vb.get_printable_value()));
        return false;
    });
    // The device did not answer the first request: it cannot be asked.
    if (!answered && status != SNMP_CLASS_SUCCESS)
        return 0;
    return toInt(vlan.toStdString());
}
