#pragma once

#include "tests/e2e/WinePrefix.h"

#include <string>

namespace quarix::testing {

// What every wine test of one test program shares: wine, makensis, the NSIS target to
// build for, and one booted template prefix to copy. Booting takes far longer than a
// copy, so it happens once per program, on first use.
struct WineSession {
    std::string wine;       // empty: no wine here
    std::string nsisDir;    // empty: no makensis here
    std::string nsisTarget; // empty: NSIS's default target
    std::string bootError;  // empty when the template booted
    std::string templatePath;

    // Why the tests cannot run here, for GTEST_SKIP; empty when they can.
    std::string SkipReason() const;
};

const WineSession& TheWineSession();

} // namespace quarix::testing
