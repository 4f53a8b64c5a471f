#pragma once

#include <QString>

#include <array>
#include <vector>

// What a finished trace draws: this computer's address, the destination
// as typed, the number of listed hops and the resolution's cells of each
// hop (address, name, ingress port, egress port).
struct TracePath
{
    QString localAddr;
    QString traceIp;
    int hopCount = 0;
    std::vector<std::array<QString, 4>> hops;
};

// Where the trace drawing puts its objects: this computer on the left at
// half the chart's height, one device picture per hop every 310 pixels with
// its name below and its ingress and egress port names left and right of
// it, the destination after the last device, and a line from each object
// to the next one's left side. Only the numbers; the window makes objects
// of them.
namespace TraceLayout {

enum Picture : int { NoPicture = -1, Computer = 0, Switch = 1 };
enum class Role { Start, Device, Name, Ingress, Egress, End };

struct Shape
{
    Role role;
    int hop;  // the hop index of a device and its labels; -1 otherwise
    int left;
    int top;
    int width;
    int height;
    int picture;
    QString text;
    // Text below the picture and left-aligned; otherwise the canvas's default.
    bool textBelowLeft;
};

// A line from link point fromPoint of shape from to link point toPoint of
// shape to (indices into shapes).
struct Link
{
    int from;
    int fromPoint;
    int to;
    int toPoint;
};

// Link points of the canvas: the middle of an object's right and left side.
inline constexpr int RightMiddle = 6;
inline constexpr int LeftMiddle = 14;

struct Drawing
{
    std::vector<Shape> shapes;  // in the order they are created
    std::vector<Link> links;
};

// The drawing of path in a chart chartHeight pixels high: hops 0 to
// hopCount - 2 are devices and the destination follows them.
Drawing drawing(int chartHeight, const TracePath &path);

// The address a double-click on an object with this text opens a telnet
// terminal to: what follows the first line feed when something does
// (a name over an address), otherwise the whole text.
QString telnetAddress(const QString &text);

} // namespace TraceLayout
