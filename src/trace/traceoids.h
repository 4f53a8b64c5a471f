#pragma once

// Object identifiers the path resolution reads besides those of the probe.
namespace TraceOid {
inline constexpr const char *IfNumber = "1.3.6.1.2.1.2.1.0";
inline constexpr const char *IpNetToMediaPhysAddress = "1.3.6.1.2.1.4.22.1.2";
}
