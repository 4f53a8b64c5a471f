#pragma once

// The fixed waits of a neighbour search. The program keeps these values;
// the command-line tool may shorten the ARP sweep's window and tests
// shorten all three.
struct NeighbourTiming
{
    // After the VLAN next-hop step of a layer-3 switch, before its ARP sweep.
    int vlanPauseMs = 3000;
    // After the router next-hop step, so that its neighbour-data workers
    // can finish before the table window opens.
    int routerPauseMs = 5000;
    // How long the ARP sweep takes answers to its probes.
    int arpWaitMs = 60000;

    // What every new search starts with.
    static NeighbourTiming defaults();
    static void setDefaults(const NeighbourTiming &timing);
};
