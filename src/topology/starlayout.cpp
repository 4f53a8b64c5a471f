#include "topology/starlayout.h"

#include <cmath>
#include <numbers>

namespace StarLayout {

std::vector<Neighbour> collect(const IfTableColumns &table)
{
    std::vector<Neighbour> neighbours;
    if (table.size() <= size_t(IfColumn::NeighbourIp))
        return neighbours;
    auto cell = [&table](int column, size_t row) {
        return size_t(column) < table.size() && row < table[size_t(column)].size() ? table[size_t(column)][row]
                                                                                   : QString();
    };
    const size_t rows = table[IfColumn::NeighbourIp].size();
    for (size_t r = 0; r < rows; ++r) {
        const QString address = cell(IfColumn::NeighbourIp, r);
        if (address.isEmpty())
            continue;
        neighbours.push_back({address, cell(IfColumn::NeighbourId, r), cell(IfColumn::NeighbourPort, r),
                              cell(IfColumn::PortName, r)});
    }
    return neighbours;
}

double deviceRing(int n)
{
    return 50.0 * n / std::numbers::pi + 50.0;
}

double remoteLabelRing(int n)
{
    return 50.0 * n / std::numbers::pi + 20.0;
}

double localLabelRing(int n)
{
    return n > 10 ? 150.0 : 50.0;
}

namespace {

// A point on a circle of radius around the corner (left, top), converted
// to whole pixels only at the end. The screen's y axis points down, so a
// growing angle turns clockwise.
Box onRing(int left, int top, double radius, double angle, int width, int height)
{
    return {int(left + radius * std::cos(angle)), int(top - radius * std::sin(angle)), width, height};
}

} // namespace

Star place(int chartWidth, int chartHeight, int n)
{
    Star star;
    star.device = {chartWidth / 2, chartHeight / 2, 50, 50};
    const int cLeft = star.device.left;
    const int cTop = star.device.top;
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * std::numbers::pi - 2 * std::numbers::pi * k / n;
        NeighbourPlace place;
        place.object = onRing(cLeft, cTop, deviceRing(n), angle, 100, 70);
        // The line's device end: link point k + 6 for the neighbours of
        // the lower half (2k <= n), k for the others.
        place.deviceLinkPoint = 2 * k <= n ? (k + 6) % 16 : k % 16;
        place.neighbourLinkPoint = 0;
        place.localLabel = onRing(cLeft, cTop, localLabelRing(n), angle, 100, 20);
        place.remoteLabel = onRing(cLeft, cTop, remoteLabelRing(n), angle, 100, 20);
        star.neighbours.push_back(place);
    }
    return star;
}

QString deviceText(const QString &sysName, const QString &mgmtIp, bool mgmtAddrValid)
{
    if (!mgmtAddrValid)
        return {};
    return sysName + QLatin1Char('\n') + mgmtIp;
}

QString neighbourText(const Neighbour &neighbour)
{
    return neighbour.name + QLatin1Char('\n') + neighbour.address;
}

std::optional<QString> telnetAddress(const QString &objectText)
{
    // p is the 1-based position of the first line feed, 0 without one.
    const qsizetype p = objectText.indexOf(QLatin1Char('\n')) + 1;
    if (p >= objectText.size())
        return std::nullopt;
    return objectText.mid(p);
}

} // namespace StarLayout
