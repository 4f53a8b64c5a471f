#pragma once

class DiscoveryContext;

// The ARP sweep of a neighbour search: every address of the managed
// device's ARP table that is not one of its own is asked for sysDescr.0
// once, all at once and without waiting; each address that answers within
// the sweep's fixed window is located, through its MAC address, on the
// port behind which the managed device learnt it. Answers are handled one
// at a time, in the order they arrive, on a thread of the sweep's own (the
// bridge walks they need block, so they cannot run on the SNMP layer's I/O
// thread); those still waiting when the window ends are dropped. Returns
// after the window.
namespace ArpSweep {
void run(const DiscoveryContext &context);
}
