#pragma once

#include <QPixmap>

// The two 40 x 40 pictures of the topology drawing, painted in code: the
// managed device (a blue box with a star of arrows, the usual switch
// symbol) and a neighbour (the same box under a red band with a router
// symbol).
namespace TopologyPictures {
inline constexpr int Size = 40;
QPixmap device();
QPixmap neighbour();
} // namespace TopologyPictures
