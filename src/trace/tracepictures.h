#pragma once

#include <QList>
#include <QPixmap>

// The two pictures of the trace drawing, 60 by 50 pixels each, drawn in
// code: 0 a desktop computer (this computer and the destination), 1 a
// network switch (every device on the path).
namespace TracePictures {

inline constexpr int Width = 60;
inline constexpr int Height = 50;

QPixmap computer();
QPixmap networkSwitch();
// Both, in image-list order.
QList<QPixmap> imageList();

} // namespace TracePictures
