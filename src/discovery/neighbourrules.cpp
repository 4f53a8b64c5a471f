/*
 * Pure string and OID helpers with no device access: index sub-identifiers become dotted
 * addresses, the "Ip Address" column is searched, and vendor, community and VLAN text are chosen
 * for the next-hop and neighbour steps.
 */
#include "discovery/neighbourrules.h"

#include "discovery/neighbourops.h"

namespace NeighbourRules {

QString addressOfRow(const Oid &rowOid)
{
    const size_t n = rowOid.len();
    if (n < 4)
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(rowOid[n - 4]).arg(rowOid[n - 3]).arg(rowOid[n - 2]).arg(rowOid[n - 1]);
}

QString arpRowIfIndex(const Oid &rowOid)
{
    const size_t n = rowOid.len();
    // ARP rows end with the ifIndex followed by four address parts, so an OID ending 7.192.168.1.1
    // gives "7".
    return n < 5 ? QString() : QString::number(rowOid[n - 5]);
}

QString cdpAddressText(const std::string &octets)
{
    if (octets.size() != 4)
        return {};
    // Octets are cast to uint8_t so that values above 127 print as 128 to 255 rather than as
    // negatives.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(uint8_t(octets[0]))
        .arg(uint8_t(octets[1]))
        .arg(uint8_t(octets[2]))
        .arg(uint8_t(octets[3]));
}

void appendLine(QString &cell, const QString &line, bool firstLine)
{
    if (firstLine)
        cell = line;
    else
        cell += QLatin1Char('\n') + line;
}

bool containedInIpColumn(const std::vector<QString> &ipColumn, const QString &address)
{
    for (const QString &cell : ipColumn) {
        if (cell.contains(address))
            return true;
    }
    return false;
}

bool isManagedDeviceAddress(const std::vector<QString> &ipColumn, const QString &address)
{
    for (const QString &cell : ipColumn) {
        if (!cell.contains(address))
            continue;
        if (cell.size() == address.size() || cell.contains(QLatin1Char('\n')))
            return true;
    }
    return false;
}

QString neighbourVendor(const QString &description)
{
    QString vendor;
    if (description.contains(QLatin1String("Cisco")))
        vendor = QStringLiteral("Cisco");
    if (description.contains(QLatin1String("Huawei")))
        vendor = QStringLiteral("Huawei");
    return vendor;
}

std::string neighbourBridgeCommunity(const std::string &community, const QString &vendor, const QString &vlanText)
{
    // Unlike NeighbourOps::bridgeCommunity, empty VLAN text gives the plain community and not
    // community followed by "@".
    if (vendor == QLatin1String("Huawei") || vlanText.isEmpty())
        return community;
    return community + '@' + vlanText.toStdString();
}

QString routeVlanText(bool hasRow, const QString &portName)
{
    if (!hasRow)
        return {};
    const QString vlan = NeighbourOps::vlanFromPortName(portName);
    // A name without a VLAN prefix gives "0", which vlanStep converts to 0 and drops; a missing
    // row gives empty text, whose conversion fails in the caller.
    return vlan.isEmpty() ? QStringLiteral("0") : vlan;
}

} // namespace NeighbourRules
