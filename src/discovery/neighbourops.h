#pragma once

#include "snmp/ctarget.h"
#include "snmp/oid.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class Snmp;

// Operations the neighbour strategies and the trace's switch-port
// resolution share: claiming an interface, reading a VLAN number from a
// port name, matching a MAC address with a bridge-table row and locating a
// MAC address on a port through the bridge table of its VLAN. They keep no
// state of their own: callers pass what they work on.
//
// A MAC address is held as its raw octets (six of them); an empty string
// means none.
namespace NeighbourOps {

// Enters ifIndex into the first free slot (0) of claimed. False when it is
// there already or no slot is free; so claiming 0 fails while a slot is free.
bool claimIfIndex(std::vector<int> &claimed, int ifIndex);

// The VLAN number a VLAN interface's name carries, as text: everything
// after "Vlan-interface" (14 characters), "Vlan" (4) or "Vl" (2), the
// names taken to begin with the keyword (case-sensitive tests, in that
// order, each also in the lower-case and, for the short ones, upper-case
// forms); empty text for any other name.
QString vlanFromPortName(const QString &portName);

// True when the last six sub-identifiers of a bridge-table row's OID are
// the six octets of mac, in order.
bool macMatchesIndex(const std::string &mac, const Oid &rowOid);

// The community that selects one VLAN's bridge instance: the read
// community, "@" and the VLAN text; Huawei devices take the plain one.
std::string bridgeCommunity(const std::string &readCommunity, const QString &vendor, const QString &vlanText);

// The bridge port (dot1dTpFdbPort value text) on which the bridge behind
// target learnt mac; empty when it is not in the table or mac is empty.
QString bridgePortOfMac(Snmp &snmp, const CTarget &target, const std::string &mac);

// The ifIndex (dot1dBasePortIfIndex value text) of a bridge port; empty
// when the port has no row.
QString ifIndexOfBridgePort(Snmp &snmp, const CTarget &target, const QString &bridgePort);

// The managed device as a neighbour search sees it.
struct ManagedDevice
{
    const CTarget &target;    // its community target (the read community is used)
    const UdpAddress &address;
    const QString &vendor;
};

// Finds the port on which the device learnt mac in the bridge of VLAN
// vlanText (a fresh target with the library defaults and the bridge
// community; device.target is not changed) and hands its ifIndex to
// record, which claims it, records the neighbour and says whether it did.
// False when the MAC address or its port is not found. A bridge port or
// ifIndex that is not a number throws NumberFormatError.
bool locateByMac(Snmp &snmp, const ManagedDevice &device, const QString &vlanText, const std::string &mac,
                 const std::function<bool(int ifIndex)> &record);

} // namespace NeighbourOps
