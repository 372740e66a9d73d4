#pragma once

#include <QIcon>

namespace quarix {

enum class ToolbarPicture { New, Open, Save, AddFiles, AddFolder, Check, Build };

// The desktop theme's icon for a toolbar command, or Quarix's own where the theme has
// none. Quarix's own are drawn at each size, so they stay sharp at any scale and need
// no image plugin.
QIcon ToolbarIcon(ToolbarPicture picture);

// Quarix's own picture, drawn on a side-by-side square.
QImage DrawToolbarPicture(ToolbarPicture picture, int side);

} // namespace quarix
