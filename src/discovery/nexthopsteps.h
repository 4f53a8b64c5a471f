#pragma once

#include <QString>

class DiscoveryContext;

// The steps of a neighbour search that follow the managed device's routing
// table: the next hop of an indirect route is a neighbouring router.
namespace NextHopSteps {

// Layer-3 switch: next hops of indirect routes that leave through VLAN
// interfaces, each located on the physical port behind which the switch
// learnt its MAC address; then the pause and the ARP sweep. False when its
// session could not be opened or a value was not a number: the pause and
// the sweep are then skipped.
bool vlanStep(const DiscoveryContext &context);

// One next hop of the VLAN step, handled once per search: its MAC address
// from the ARP table, located in the bridge of VLAN vlan.
void handleNextHop(const DiscoveryContext &context, int vlan, const QString &nextHop);

// Router: the next hop of the first indirect route (in destination order)
// out of each interface becomes that interface's neighbour; then the
// pause, unless the session could not be opened.
void routerStep(const DiscoveryContext &context);

} // namespace NextHopSteps
