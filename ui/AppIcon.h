#pragma once

#include <QIcon>
#include <QImage>

namespace quarix {

// The program's icon, drawn at the sizes the window and the About box use.
QIcon AppIcon();

// The icon drawn on a square of `side` pixels with a transparent ground. The desktop's
// PNG icons are made from it at build time; desktop/quarix.svg draws the same shapes.
QImage DrawAppIcon(int side);

} // namespace quarix
