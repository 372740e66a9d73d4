#pragma once

// The registry reader lives in the core now; the tests keep their names for it.
#include "rehearsal/RegistryFile.h"

namespace quarix::testing {
using quarix::RegistryFile;
using quarix::RegistryValue;
} // namespace quarix::testing
