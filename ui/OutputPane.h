#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace quarix {

// A compiler's output as the compile window and the last build's window show it: read
// only, in a fixed-width font, and unwrapped, so that its columns line up as written.
QPlainTextEdit* MakeOutputPane(const QString& objectName, const QString& accessibleName,
                               QWidget* parent);

} // namespace quarix
