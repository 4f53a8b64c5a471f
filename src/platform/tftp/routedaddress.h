#pragma once

#include <QString>

#include <cstdint>

// The local IPv4 address that the system's routing picks for traffic to
// peer (host byte order): the address a device must send to in order to
// reach this computer. Found without sending anything: a UDP socket is
// connected to the peer and asked for its own address. Empty when there
// is no route.
namespace RoutedAddress {

QString towards(uint32_t peer);

} // namespace RoutedAddress
