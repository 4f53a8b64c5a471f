/*
 * Helpers that chain into one lookup. locateByMac builds a per-VLAN bridge target, bridgePortOfMac
 * walks that bridge's forwarding table for the MAC's port, ifIndexOfBridgePort maps the port to an
 * ifIndex, and the caller's record callback claims and stores it. claimIfIndex, vlanFromPortName
 * and macMatchesIndex work only on what they are given, and nothing is kept between calls.
 */
#include "discovery/neighbourops.h"

#include "snmp/deviceoids.h"
#include "snmp/snmpwalk.h"

#include <algorithm>

namespace {
const char *const Dot1dTpFdbPort = "1.3.6.1.2.1.17.4.3.1.2";
} // namespace

namespace NeighbourOps {

bool claimIfIndex(std::vector<int> &claimed, int ifIndex)
{
    // The duplicate test runs first, so an ifIndex already held is refused even while free slots
    // remain; an empty vector refuses every claim.
    if (std::find(claimed.begin(), claimed.end(), ifIndex) != claimed.end())
        return false;
    const auto free = std::find(claimed.begin(), claimed.end(), 0);
    if (free == claimed.end())
        return false;
    *free = ifIndex;
    return true;
}

QString vlanFromPortName(const QString &portName)
{
    auto contains = [&portName](std::initializer_list<const char *> keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [&portName](const char *key) { return portName.contains(QLatin1String(key)); });
    };
    // Longest keyword first: "Vlan-interface10" also contains "Vlan" and "Vl", so a shorter test
    // first would cut at the wrong offset. Example: "Vlan-interface10".mid(14) gives "10", and
    // "Vlan20".mid(4) gives "20".
    if (contains({"Vlan-interface", "vlan-interface"}))
        return portName.mid(14);
    if (contains({"Vlan", "vlan", "VLAN"}))
        return portName.mid(4);
    if (contains({"Vl", "vl", "VL"}))
        return portName.mid(2);
    return {};
}

bool macMatchesIndex(const std::string &mac, const Oid &rowOid)
{
    const size_t n = rowOid.len();
    if (mac.size() != 6 || n < 6)
        return false;
    for (size_t i = 0; i < 6; ++i) {
        // The octet is cast to uint8_t so that bytes above 127, negative as a signed char, compare
        // equal to their sub-identifier.
        if (rowOid[n - 6 + i] != uint8_t(mac[i]))
            return false;
    }
    return true;
}

std::string bridgeCommunity(const std::string &readCommunity, const QString &vendor, const QString &vlanText)
{
    if (vendor == QLatin1String("Huawei"))
        return readCommunity;
    return readCommunity + '@' + vlanText.toStdString();
}

QString bridgePortOfMac(Snmp &snmp, const CTarget &target, const std::string &mac)
{
    QString port;
    if (mac.empty())
        return port;
    // The callback returns true to keep walking and false to stop, so port holds the first
    // matching row in walk order.
    walkSubtree(snmp, target, Oid(Dot1dTpFdbPort), [&](const Vb &vb) {
        if (!macMatchesIndex(mac, vb.oid()))
            return true;
        port = QString::fromStdString(vb.get_printable_value());
        return false;
    });
    return port;
}

QString ifIndexOfBridgePort(Snmp &snmp, const CTarget &target, const QString &bridgePort)
{
    QString ifIndex;
    if (bridgePort.isEmpty())
        return ifIndex;
    walkColumn(snmp, target, Oid(DeviceOid::Dot1dBasePortIfIndex), WalkRoad(), [&](const Vb &vb) {
        // The bridge port number is the row OID's last sub-identifier, compared as decimal text;
        // locateByMac normalises the port text to plain decimal first, so "05" still finds row 5.
        if (QString::number(vb.oid().last()) != bridgePort)
            return true;
        ifIndex = QString::fromStdString(vb.get_printable_value());
        return false;
    });
    return ifIndex;
}

bool locateByMac(Snmp &snmp, const ManagedDevice &device, const QString &vlanText, const std::string &mac,
                 const std::function<bool(int ifIndex)> &record)
{
    CTarget bridge;
    UdpAddress address = device.address;
    // The bridge target copies the device address but forces the standard SNMP agent port, while
    // its other settings stay at the library defaults.
    address.set_port(161);
    bridge.set_address(address);
    bridge.set_readcommunity(bridgeCommunity(device.target.get_readcommunity(), device.vendor, vlanText));

    const QString port = bridgePortOfMac(snmp, bridge, mac);
    if (port.isEmpty())
        return false;
    // The port number is compared as a number, as the row index is one.
    const QString number = QString::number(toInt(port.toStdString()));
    const QString ifIndex = ifIndexOfBridgePort(snmp, bridge, number);
    if (ifIndex.isEmpty())
        return false;
    // The callback's answer becomes the result, so a port that is found but already claimed still
    // gives false.
    return record(toInt(ifIndex.toStdString()));
}

} // namespace NeighbourOps
