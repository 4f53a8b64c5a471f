#pragma once

#include <QString>

#include <functional>

class CTarget;
class Snmp;

// How a device is named and classified from what its agent reports. The
// probe, the path trace and the neighbour-data worker decide with these
// rules.
namespace DeviceRules {

// "Cisco", "Huawei" or empty: case-sensitive substring tests of sysDescr,
// first rule wins.
QString vendorFromDescription(const QString &description);

// "IOS" when the description names it, "CATOS" for any other Cisco
// device, otherwise empty.
QString osFamilyFromDescription(const QString &description, const QString &vendor);

// The device class (DeviceClass) from the service layers of sysServices:
// a layer-2 switch below three layers; otherwise a router when its bridge
// address cannot be read, a layer-3 switch when it is not a Cisco device,
// and a Cisco device is a layer-3 switch only when its VLAN membership
// table has a member. The two readings are asked only when the rule gets
// to them, in that order, so that no request is sent that the rule does
// not need.
int deviceClass(int serviceLayers, const std::function<bool()> &bridgeAddressAnswers, const QString &vendor,
                const std::function<bool()> &hasVlanMember);

// deviceClass with its readings asked of the device at target: a GET of the
// bridge address, then a walk of the VLAN membership table (vmVlanType)
// that stops at its first row with a value. A failed request counts as no
// answer and no member.
int readDeviceClass(Snmp &snmp, const CTarget &target, int serviceLayers, const QString &vendor);

} // namespace DeviceRules
