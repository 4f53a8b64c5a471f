#pragma once

#include "core/commandtable.h"

#include <QIcon>

class QStyle;

// Pictures for the toolbar's buttons: the desktop theme's icon where the
// theme has one, else the style's own standard picture, else one drawn here.
namespace ToolBarIcons {

QIcon icon(CommandId id, const QStyle *style);

} // namespace ToolBarIcons
