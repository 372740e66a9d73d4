/*
 * Answers false, since a POSIX build is not a Windows program.
 */
#include "tests/support/Wine.h"

namespace quarix::testing {

bool RunningUnderWine() {
    return false;
}

} // namespace quarix::testing
