#pragma once

#include <QIcon>

namespace quarix {

// The program's icon, drawn at the sizes the window and the About box use.
QIcon AppIcon();

} // namespace quarix
