/*
 * Names and classifies a device from what its agent reports. The vendor and OS rules test fixed
 * substrings in order and return on the first match. readDeviceClass wraps its two device readings
 * in lambdas and passes them to deviceClass, so the GET and the walk go out only when the rule
 * reaches them.
 */
#include "snmp/devicerules.h"

#include "core/iftable.h"
#include "snmp/deviceoids.h"
#include "snmp/snmpwalk.h"

namespace DeviceRules {

QString vendorFromDescription(const QString &description)
{
    if (description.contains(QLatin1String("Cisco")))
        return QStringLiteral("Cisco");
    if (description.contains(QLatin1String("Huawei")))
        return QStringLiteral("Huawei");
    return {};
}

QString osFamilyFromDescription(const QString &description, const QString &vendor)
{
    // The IOS test comes before the vendor test, so a non-Cisco description that contains "IOS" is
    // also named IOS.
    if (description.contains(QLatin1String("IOS")))
        return QStringLiteral("IOS");
    if (vendor == QLatin1String("Cisco"))
        return QStringLiteral("CATOS");
    return {};
}

int deviceClass(int serviceLayers, const std::function<bool()> &bridgeAddressAnswers, const QString &vendor,
                const std::function<bool()> &hasVlanMember)
{
    if (serviceLayers < 3)
        return DeviceClass::Layer2Switch;
    if (!bridgeAddressAnswers())
        return DeviceClass::Router;
    if (vendor != QLatin1String("Cisco"))
        return DeviceClass::Layer3Switch;
    return hasVlanMember() ? DeviceClass::Layer3Switch : DeviceClass::Router;
}

int readDeviceClass(Snmp &snmp, const CTarget &target, int serviceLayers, const QString &vendor)
{
    const auto bridgeAddressAnswers = [&] {
        int status = SNMP_CLASS_SUCCESS;
        // Any status other than success, whatever its cause, counts as no bridge address.
        getText(snmp, target, Oid(DeviceOid::Dot1dBaseBridgeAddress), &status);
        return status == SNMP_CLASS_SUCCESS;
    };
    const auto hasVlanMember = [&] {
        bool member = false;
        walkSubtree(snmp, target, Oid(DeviceOid::VmVlanType), [&member](const Vb &vb) {
            // Returning false ends the walk, so it stops at the first row whose printable value is
            // not empty.
            member = !vb.get_printable_value().empty();
            return !member;
        });
        return member;
    };
    return deviceClass(serviceLayers, bridgeAddressAnswers, vendor, hasVlanMember);
}

} // namespace DeviceRules
