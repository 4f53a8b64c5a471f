#pragma once

// Object identifiers that neighbour discovery reads, besides those of the
// device probe (snmp/deviceoids.h).
namespace DiscoveryOid {
// Cisco CDP cache table, indexed by cdpCacheIfIndex.cdpCacheDeviceIndex.
inline constexpr const char *CdpCacheAddress = "1.3.6.1.4.1.9.9.23.1.2.1.1.4";
inline constexpr const char *CdpCacheDeviceId = "1.3.6.1.4.1.9.9.23.1.2.1.1.6";
inline constexpr const char *CdpCacheDevicePort = "1.3.6.1.4.1.9.9.23.1.2.1.1.7";
// MIB-II routing table, indexed by the route destination.
inline constexpr const char *IpRouteIfIndex = "1.3.6.1.2.1.4.21.1.2";
inline constexpr const char *IpRouteNextHop = "1.3.6.1.2.1.4.21.1.7";
inline constexpr const char *IpRouteType = "1.3.6.1.2.1.4.21.1.8";
// ARP table, indexed by ifIndex and the four parts of the IP address.
inline constexpr const char *IpNetToMediaPhysAddress = "1.3.6.1.2.1.4.22.1.2";
// Bridge forwarding table, indexed by the MAC address.
inline constexpr const char *Dot1dTpFdbPort = "1.3.6.1.2.1.17.4.3.1.2";
} // namespace DiscoveryOid

// The routing table's type of an indirect route (one through a next hop).
inline constexpr int IndirectRoute = 4;
