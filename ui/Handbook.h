#pragma once

#include <QString>

namespace quarix {

// The handbook installed with Quarix: the guide, which leads on to the README beside it.
// A build tree and a portable copy keep it in docs/ beside the executable; an installed
// copy in bin/../share/doc/quarix. Returns the first that exists, or the installed place
// when neither does (so that a message can name where it was looked for).
QString HandbookPath(const QString& programDir);

} // namespace quarix
