#pragma once

// The shell-link reader lives in the core now; the tests keep their names for it.
#include "rehearsal/ShellLink.h"

namespace quarix::testing {
using quarix::ReadShellLink;
using quarix::ShellLink;
} // namespace quarix::testing
