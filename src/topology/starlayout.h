#pragma once

#include "core/iftable.h"

#include <QString>

#include <optional>
#include <vector>

// The topology star as numbers: which rows of an interface table are drawn
// as neighbours, where the device, each neighbour and their port labels
// stand, which link points their lines join, and which address a
// double-click on a drawn object opens a terminal to. No widgets here.
namespace StarLayout {

// One neighbour of the table: a row whose "IP of Neighbour" is not empty.
struct Neighbour
{
    QString address;    // column 8
    QString name;       // column 7
    QString remotePort; // column 9
    QString localPort;  // column 0
};

// The neighbours in row order, over as many rows as column 8 has cells;
// none when the table has no column 8.
std::vector<Neighbour> collect(const IfTableColumns &table);

// An object's top-left corner and size, in whole pixels of the chart.
struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box &, const Box &) = default;
};

struct NeighbourPlace
{
    Box object;            // 100 x 70, picture 1
    int deviceLinkPoint;   // where its line leaves the device object
    int neighbourLinkPoint;
    Box localLabel;        // 100 x 20, the device's port
    Box remoteLabel;       // 100 x 20, the neighbour's port
};

struct Star
{
    Box device; // 50 x 50 at the middle of the chart, picture 0
    std::vector<NeighbourPlace> neighbours;
};

// Places n neighbours on circles around the device object's top-left
// corner, neighbour 0 to the right and the others clockwise on screen.
// Positions are computed in floating point and rounded toward zero.
Star place(int chartWidth, int chartHeight, int n);

// The radii of the circles for n neighbours: the neighbours', the remote
// labels' and the local labels'.
double deviceRing(int n);
double remoteLabelRing(int n);
double localLabelRing(int n);

// The device object's text: its name and management address on two lines,
// or none when no device address is known.
QString deviceText(const QString &sysName, const QString &mgmtIp, bool mgmtAddrValid);
// A neighbour object's text: its name, then its address.
QString neighbourText(const Neighbour &neighbour);

// The address a double-click on an object with this text opens a terminal
// to: the text after its first line feed, or the whole text when it has
// none; nothing when the line feed ends the text or the text is empty.
std::optional<QString> telnetAddress(const QString &objectText);

} // namespace StarLayout
