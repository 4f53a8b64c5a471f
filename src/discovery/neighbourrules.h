#pragma once

#include "core/iftable.h"
#include "snmp/oid.h"

#include <QString>

#include <string>
#include <vector>

// The small rules of neighbour discovery that need no device: how index
// parts of a returned OID become addresses, which addresses belong to the
// managed device, how a neighbour's vendor and bridge community are told,
// and how several CDP neighbours share one cell.
namespace NeighbourRules {

// The last four sub-identifiers of a table row's OID joined by "." (the
// address of an ARP or address-table row, the destination of a route);
// empty when the OID is shorter.
QString addressOfRow(const Oid &rowOid);

// The ifIndex of an ARP row (the fifth sub-identifier from the end) as
// decimal text; empty when the OID is shorter.
QString arpRowIfIndex(const Oid &rowOid);

// The text of a CDP address value: its four octets in dotted decimal. Any
// other length (an IPv6 neighbour advertises 16 octets, an empty value
// none) gives empty text rather than an address made of its first octets.
QString cdpAddressText(const std::string &octets);

// Appends one neighbour's line to a cell that holds one line per
// neighbour: the first line becomes the cell, every later one follows a
// line feed, empty lines included, so that the k-th lines of the cells of
// one row always describe the same neighbour.
void appendLine(QString &cell, const QString &line, bool firstLine);

// The ARP sweep's own-address test: some row's "Ip Address" cell contains
// address as a substring (so 0.1.1.1 counts when 10.1.1.1 is listed).
bool containedInIpColumn(const std::vector<QString> &ipColumn, const QString &address);

// Whether address is one of the managed device's own as a neighbour-data
// worker tells it: for the first row whose "Ip Address" cell contains it,
// the cell must either be exactly that long or hold several addresses
// (a line feed); otherwise the search goes on with the next row.
bool isManagedDeviceAddress(const std::vector<QString> &ipColumn, const QString &address);

// A neighbour's vendor from its sysDescr: "Cisco", then, as a separate test
// that wins, "Huawei"; empty for any other description.
QString neighbourVendor(const QString &description);

// The community for a neighbour's bridge walks: the plain one for Huawei
// and when no VLAN is known, otherwise community "@" VLAN.
std::string neighbourBridgeCommunity(const std::string &community, const QString &vendor, const QString &vlanText);

// The VLAN number text of a route's interface for the VLAN next-hop step:
// the VLAN of its port name, "0" for a name without a VLAN prefix, and
// empty text (which does not convert) when the interface has no row.
QString routeVlanText(bool hasRow, const QString &portName);

} // namespace NeighbourRules
