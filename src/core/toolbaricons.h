#pragma once

#include "core/commandtable.h"

#include <QIcon>

// Pictures for the toolbar's buttons: the desktop theme's icon where the
// theme has one in toolbar size, else the style's standard picture where it
// has one in that size, else one drawn here.
namespace ToolBarIcons {

QIcon icon(CommandId id);

} // namespace ToolBarIcons
