/*
 * Resolves one traced hop over SNMP. targetHop points the run's management target at the hop on
 * port 161 with version 2c. probeHop finds a community that answers, reads the name, vendor, OS
 * and class, then resolves router or switch ports. Results go into the run's hopData at index k,
 * and failures are left in snmpErr. checkStop throws TraceStopped between network steps, so a stop
 * request unwinds the whole resolution.
 */
#include "trace/pathresolution.h"

#include "core/iftable.h"
#include "snmp/deviceoids.h"
#include "snmp/devicerules.h"
#include "snmp/snmp.h"
#include "snmp/snmpwalk.h"
#include "trace/traceoids.h"
#include "trace/tracerun.h"

PathResolution::PathResolution(TraceRun &run) : m_run(run)
{
}

void PathResolution::checkStop() const
{
    if (m_run.stopRequested())
        throw TraceStopped();
}

bool PathResolution::addressOfRow(const Oid &oid, size_t columnLength, QString &address, QString *ifIndex)
{
    const size_t n = oid.len();
    const size_t needed = ifIndex ? 5 : 4;
    if (n < columnLength + needed)
        return false;
    address = QStringLiteral("%1.%2.%3.%4").arg(oid[n - 4]).arg(oid[n - 3]).arg(oid[n - 2]).arg(oid[n - 1]);
    if (ifIndex)
        *ifIndex = QString::number(oid[n - 5]);
    return true;
}

void PathResolution::resolveHop(const QString &address, int k)
{
    targetHop(address);
    probeHop(k);
}

void PathResolution::targetHop(const QString &address)
{
    // The target is reused from hop to hop, so it is cleared before it is set again.
    m_run.mgmtTarget.clear();
    m_run.mgmtAddr = UdpAddress(address.toStdString());
    m_run.mgmtAddr.set_port(161);
    m_run.mgmtTarget.set_address(m_run.mgmtAddr);
    m_run.mgmtTarget.set_version(version2c);
    m_run.mgmtTarget.set_retry(3);
    m_run.hopProbed = true;
}

void PathResolution::probeHop(int k)
{
    Snmp::socket_startup();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);

    // The first community the hop answers becomes the target's.
    status = SNMP_CLASS_ERROR;
    for (const QString &community : std::as_const(m_run.communityList)) {
        checkStop();
        m_run.mgmtTarget.set_readcommunity(community.toStdString());
        // The answer is not kept; the read only shows whether this community works.
        getText(snmp, m_run.mgmtTarget, Oid(TraceOid::IfNumber), &status);
        if (status == SNMP_CLASS_SUCCESS)
            break;
    }
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return;
    }
    checkStop();
    m_run.hopData[HopSysName][size_t(k)] =
        QString::fromStdString(getText(snmp, m_run.mgmtTarget, Oid(DeviceOid::SysName)));
    const QString description =
        QString::fromStdString(getText(snmp, m_run.mgmtTarget, Oid(DeviceOid::SysDescr)));
    // The OS family needs the vendor, so the vendor is set first.
    m_run.devVendor = DeviceRules::vendorFromDescription(description);
    m_run.devOsType = DeviceRules::osFamilyFromDescription(description, m_run.devVendor);
    checkStop();
    m_run.devClass = deviceClass(snmp);
    if (m_run.devClass == DeviceClass::Router)
        resolveRouterPorts(k);
    else
        resolveSwitchPorts(k);
}

// The class as the device probe decides it. A sysServices value that is not
// a number throws.
int PathResolution::deviceClass(Snmp &snmp)
{
    const int layers = toInt(getText(snmp, m_run.mgmtTarget, Oid(DeviceOid::SysServices)));
    return DeviceRules::readDeviceClass(snmp, m_run.mgmtTarget, layers, m_run.devVendor);
}

void PathResolution::resolveRouterPorts(int k)
{
    // Copied first, because the walk below can overwrite prevHopIp, and the previous device has to
    // stay the value from before.
    const QString prev = m_run.prevHopIp;
    checkStop();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return;
    }
    // For the first hop the previous device is the local address.
    const QString previousDevice = k == 0 ? m_run.localAddr : prev;
    const QString nextHop = m_run.hop(k + 1).ip;
    const Oid arp(TraceOid::IpNetToMediaPhysAddress);
    // Every row is visited; where several match, the last one wins.
    try {
        walkSubtree(snmp, m_run.mgmtTarget, arp, [&](const Vb &vb) {
            QString address;
            QString ifIndex;
            if (!addressOfRow(vb.oid(), arp.len(), address, &ifIndex))
                return true;
            if (address == previousDevice)
                m_run.hopData[HopIngress][size_t(k)] = ifNameOfIfIndex(ifIndex);
            if (address == nextHop) {
                m_run.hopData[HopEgress][size_t(k)] = ifNameOfIfIndex(ifIndex);
                // The address of the interface facing the next hop becomes the previous device
                // when hop k + 1 is resolved.
                m_run.prevHopIp = ipOfIfIndex(ifIndex);
            }
            return true;
        });
    } catch (const NumberFormatError &) {
        // Ends the walk; what was written stays.
    }
}

QString PathResolution::ifNameOfIfIndex(const QString &ifIndex)
{
    checkStop();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return {};
    }
    QString name;
    // Matches the row whose last sub-id equals ifIndex and stops at the first match; with no match
    // the name stays empty.
    walkColumn(snmp, m_run.mgmtTarget, Oid(DeviceOid::IfName), WalkRoad(), [&](const Vb &vb) {
        if (QString::number(vb.oid().last()) != ifIndex)
            return true;
        name = QString::fromStdString(vb.get_printable_value());
        return false;
    });
    return name;
}

QString PathResolution::ipOfIfIndex(const QString &ifIndex)
{
    checkStop();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS) {
        m_run.snmpErr = status;
        return {};
    }
    const Oid column(DeviceOid::IpAdEntIfIndex);
    QString ip;
    walkSubtree(snmp, m_run.mgmtTarget, column, [&](const Vb &vb) {
        // The value is the row's ifIndex, and the row's suffix is the IP address. The walk stops
        // once that address is read.
        if (QString::fromStdString(vb.get_printable_value()) != ifIndex)
            return true;
        return !addressOfRow(vb.oid(), column.len(), ip);
    });
    return ip;
}
