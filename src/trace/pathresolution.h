#pragma once

#include <QString>

#include <string>

class Oid;
class Snmp;
class TraceRun;

// Thrown inside the resolution when its trace has been asked to stop; the
// worker ends there.
struct TraceStopped
{
};

// Turns the answered hops of a trace into devices on the path: asks each
// hop over SNMP, with the trace's communities, for its name and class and
// finds the port by which the traffic enters it (ingress) and the one by
// which it leaves towards the next hop (egress). Routers are read from
// their ARP tables: hop k sees the next hop's address on its egress
// interface, and the address by which the previous device knows it
// (prevHopIp, this computer's own for the first hop) on its ingress
// interface. Switches are read from the bridge table of the VLAN of each
// side; a switch without VLAN interfaces on the path is read as a router.
//
// Works on its run only: the hop entries, hopData, prevHopIp and the
// device values the run keeps (the community target re-pointed at each
// hop, vendor, OS family, class and the last failure). Every lookup opens
// a session of its own and walks its column from the start. A stop
// request ends it between lookups (TraceStopped); a sysServices value that
// is not a number ends it too (NumberFormatError).
class PathResolution final
{
public:
    explicit PathResolution(TraceRun &run);

    // TargetHop, then ProbeHop.
    void resolveHop(const QString &address, int k);
    // Points the target at the hop: port 161, SNMPv2c, 3 retries, the
    // default time-out, no community yet.
    void targetHop(const QString &address);
    // Finds the community the hop answers (a GET of ifNumber.0 with each),
    // reads its name, vendor, OS family and class and resolves its ports.
    void probeHop(int k);
    void resolveRouterPorts(int k);
    void resolveSwitchPorts(int k);

    // The ifName of an interface, or empty.
    QString ifNameOfIfIndex(const QString &ifIndex);
    // The hop's own address on an interface, or empty.
    QString ipOfIfIndex(const QString &ifIndex);
    // The VLAN number an interface's name carries; 0 when the device
    // cannot be asked; throws NumberFormatError when the name has none.
    int vlanOfIfIndex(const QString &ifIndex);

    // The address (last four sub-identifiers) and ifIndex (the one before
    // them) of an ARP or address table row; false for a shorter OID.
    static bool addressOfRow(const Oid &oid, size_t columnLength, QString &address, QString *ifIndex = nullptr);

private:
    void checkStop() const;
    int deviceClass(Snmp &snmp);
    // Reads one side's port from the bridge table of its VLAN.
    QString bridgeSidePort(int vlan, const std::string &mac, const std::string &base);

    TraceRun &m_run;
};
