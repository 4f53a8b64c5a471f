/*
 * Both steps walk the managed device's route table in three passes: route types give the indirect
 * destinations, route interfaces map each destination to a VLAN or table row, and next hops act on
 * the mapped destinations. The VLAN step resolves each next hop's MAC through the ARP table,
 * locates it in the per-VLAN bridge and lists handled next hops in the shared state. The router
 * step claims the interface itself and records the next hop on its row. Each opens its own SNMP
 * session, and a value that does not convert ends the step through the caught exception.
 */
#include "discovery/nexthopsteps.h"

#include "discovery/arpsweep.h"
#include "discovery/discoverycontext.h"
#include "discovery/discoveryoids.h"
#include "discovery/neighbourops.h"
#include "discovery/neighbourrules.h"
#include "discovery/neighbourstate.h"
#include "snmp/connection.h"
#include "snmp/snmpwalk.h"

#include <QThread>

#include <exception>
#include <map>
#include <set>

namespace {

QString text(const Vb &vb)
{
    return QString::fromStdString(vb.get_printable_value());
}

// The destinations of the indirect routes, in walk order.
std::set<QString> indirectDestinations(Snmp &snmp, const CTarget &target)
{
    std::set<QString> destinations;
    walkSubtree(snmp, target, Oid(DiscoveryOid::IpRouteType), [&](const Vb &vb) {
        // Rows whose type is not the indirect value are skipped; the callback always returns true,
        // so the whole column is walked.
        if (toInt(vb.get_printable_value()) == IndirectRoute)
            destinations.insert(NeighbourRules::addressOfRow(vb.oid()));
        return true;
    });
    return destinations;
}

} // namespace

namespace NextHopSteps {

bool vlanStep(const DiscoveryContext &context)
{
    const Connection &c = context.connection();
    // Snmp reports a failed construction through status; the step then returns false, skipping the
    // pause and the sweep.
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return false;
    try {
        const std::set<QString> indirect = indirectDestinations(snmp, c.mgmtTarget);

        // The VLAN of each indirect route's interface; routes through
        // interfaces that are not VLAN interfaces count as VLAN 0.
        std::map<QString, int> vlanRoutes;
        walkSubtree(snmp, c.mgmtTarget, Oid(DiscoveryOid::IpRouteIfIndex), [&](const Vb &vb) {
            const QString destination = NeighbourRules::addressOfRow(vb.oid());
            if (!indirect.count(destination))
                return true;
            const int ifIndex = toInt(vb.get_printable_value());
            // An ifIndex of 0 is skipped before the row lookup.
            if (ifIndex == 0)
                return true;
            const int row = c.rowOfIfIndex(ifIndex);
            const QString portName = row >= 0 ? c.ifTable[IfColumn::PortName][size_t(row)] : QString();
            // Example: port "Vlan-interface20" gives 20 and the route is kept;
            // "GigabitEthernet0/1" gives "0" and is dropped; a missing row gives empty text, whose
            // conversion throws and ends the step.
            const int vlan = toInt(NeighbourRules::routeVlanText(row >= 0, portName).toStdString());
            if (vlan != 0)
                vlanRoutes.emplace(destination, vlan);
            return true;
        });

        walkSubtree(snmp, c.mgmtTarget, Oid(DiscoveryOid::IpRouteNextHop), [&](const Vb &vb) {
            const auto route = vlanRoutes.find(NeighbourRules::addressOfRow(vb.oid()));
            if (route == vlanRoutes.end())
                return true;
            const QString nextHop = text(vb);
            // handleNextHop skips next hops already listed, and addNextHop runs after it, so a
            // next hop reached by several routes is located once.
            handleNextHop(context, route->second, nextHop);
            context.state().addNextHop(nextHop);
            return true;
        });
    } catch (const std::exception &) {
        // A value that is not a number ends the step, and with it the
        // search of this switch: neighbours recorded so far stay.
        return false;
    }
    // The pause and the sweep run only when all three walks completed without an exception.
    QThread::msleep(ulong(context.state().timing().vlanPauseMs));
    ArpSweep::run(context);
    return true;
}

void handleNextHop(const DiscoveryContext &context, int vlan, const QString &nextHop)
{
    if (context.state().nextHopHandled(nextHop))
        return;
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    std::string mac;
    bool found = false;
    // The walk stops at the first ARP row whose address equals the next hop, and that row's value
    // is kept as raw octets.
    walkSubtree(snmp, context.connection().mgmtTarget, Oid(DiscoveryOid::IpNetToMediaPhysAddress),
                [&](const Vb &vb) {
                    if (NeighbourRules::addressOfRow(vb.oid()) != nextHop)
                        return true;
                    mac = vb.octets();
                    found = true;
                    return false;
                });
    if (found)
        context.locateByMac(snmp, QString::number(vlan), mac, nextHop);
}

void routerStep(const DiscoveryContext &context)
{
    const Connection &c = context.connection();
    int status = SNMP_CLASS_SUCCESS;
    Snmp snmp(status);
    if (status != SNMP_CLASS_SUCCESS)
        return;
    try {
        const std::set<QString> indirect = indirectDestinations(snmp, c.mgmtTarget);

        // Each interface takes the first indirect route out of it, in
        // destination order; interfaces claimed before (by CDP) take none.
        std::map<QString, int> chosen;
        walkSubtree(snmp, c.mgmtTarget, Oid(DiscoveryOid::IpRouteIfIndex), [&](const Vb &vb) {
            const QString destination = NeighbourRules::addressOfRow(vb.oid());
            if (!indirect.count(destination))
                return true;
            const int ifIndex = toInt(vb.get_printable_value());
            // The claim is made before the row lookup, so an ifIndex without a table row still
            // takes a slot.
            if (!context.state().claimIfIndex(ifIndex))
                return true;
            const int row = c.rowOfIfIndex(ifIndex);
            if (row >= 0)
                chosen.emplace(destination, row);
            return true;
        });

        walkSubtree(snmp, c.mgmtTarget, Oid(DiscoveryOid::IpRouteNextHop), [&](const Vb &vb) {
            const auto route = chosen.find(NeighbourRules::addressOfRow(vb.oid()));
            // The row was fixed by the interface walk; this walk supplies only the next hop's
            // text.
            if (route != chosen.end())
                context.recordOnRow(route->second, text(vb));
            return true;
        });
    } catch (const std::exception &) {
        // The step ends; neighbours recorded so far stay.
    }
    // Time for the neighbour-data workers before the table window opens.
    QThread::msleep(ulong(context.state().timing().routerPauseMs));
}

} // namespace NextHopSteps
