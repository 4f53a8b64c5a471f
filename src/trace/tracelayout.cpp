/*
 * Computes the trace drawing's geometry from a finished path: a start picture, then for each
 * device hop a picture with its name, ingress and egress labels and a link from the previous
 * picture, then the end picture linked from the last device. Links name shapes by index in shapes,
 * so the push order fixes them.
 */
#include "trace/tracelayout.h"

namespace TraceLayout {

namespace {

constexpr int StartLeft = 100;
constexpr int FirstDeviceOffset = 230;
constexpr int DeviceStep = 310;
constexpr int EndOffset = 200;
constexpr int DeviceSize = 80;
constexpr int EndpointWidth = 75;
constexpr int EndpointHeight = 80;
constexpr int NameWidth = 150;
constexpr int PortWidth = 110;
constexpr int LabelHeight = 20;
constexpr int PortDrop = 40;

QString cell(const TracePath &path, int hop, int column)
{
    // Hops beyond path.hops give empty text.
    return hop < int(path.hops.size()) ? path.hops[size_t(hop)][size_t(column)] : QString();
}

} // namespace

Drawing drawing(int chartHeight, const TracePath &path)
{
    Drawing d;
    // Example: chartHeight 600 gives top 300 for every picture.
    const int top = chartHeight / 2;
    d.shapes.push_back({Role::Start, -1, StartLeft, top, EndpointWidth, EndpointHeight, Computer,
                        path.localAddr, true});
    int previous = 0;
    // The last listed hop is the destination, drawn as the end picture; hopCount 1 or less gives
    // no devices and one link from start to end.
    const int devices = path.hopCount - 1;
    int lastLeft = StartLeft;
    for (int k = 0; k < devices; ++k) {
        // Example: hop 0 at 330, hop 1 at 640.
        const int left = StartLeft + FirstDeviceOffset + DeviceStep * k;
        const int device = int(d.shapes.size());
        d.shapes.push_back({Role::Device, k, left, top, DeviceSize, DeviceSize, Switch, cell(path, k, 0), true});
        d.shapes.push_back({Role::Name, k, left, top + DeviceSize, NameWidth, LabelHeight, NoPicture,
                            cell(path, k, 1), false});
        d.links.push_back({previous, RightMiddle, device, LeftMiddle});
        // The ingress label ends at the picture's left edge and the egress label starts at its
        // right edge, both 40 pixels below its top.
        d.shapes.push_back({Role::Ingress, k, left - PortWidth, top + PortDrop, PortWidth, LabelHeight, NoPicture,
                            cell(path, k, 2), false});
        d.shapes.push_back({Role::Egress, k, left + DeviceSize, top + PortDrop, PortWidth, LabelHeight, NoPicture,
                            cell(path, k, 3), false});
        previous = device;
        lastLeft = left;
    }
    const int end = int(d.shapes.size());
    // With no devices lastLeft stays 100, putting the end picture at 300.
    d.shapes.push_back({Role::End, -1, lastLeft + EndOffset, top, EndpointWidth, EndpointHeight, Computer,
                        path.traceIp, true});
    d.links.push_back({previous, RightMiddle, end, LeftMiddle});
    return d;
}

QString telnetAddress(const QString &text)
{
    // Without a line feed indexOf gives -1, so afterFeed is 0; a feed as the last character makes
    // afterFeed equal the size; both return the whole text.
    const qsizetype afterFeed = text.indexOf(QLatin1Char('\n')) + 1;
    return afterFeed > 0 && afterFeed < text.size() ? text.mid(afterFeed) : text;
}

} // namespace TraceLayout
