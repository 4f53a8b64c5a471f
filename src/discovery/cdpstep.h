#pragma once

class DiscoveryContext;

// The Cisco Discovery Protocol step of a neighbour search: the managed
// device's CDP cache gives, for each interface it names, every neighbour's
// device ID, address and port, written into columns 7, 8 and 9 one line
// per neighbour. The interfaces it describes are claimed, so that no later
// step gives them another neighbour.
namespace CdpStep {
void run(const DiscoveryContext &context);
}
