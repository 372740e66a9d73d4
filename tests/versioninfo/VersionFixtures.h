#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quarix::testing {

// The executable built from rc/NAME.rc (or without resources for "no_resources") for
// 32 or 64 bits.
inline std::string VersionFixture(const std::string& name, int bits) {
    return std::string(QUARIX_VERSION_FIXTURE_DIR) + "/" + name + "-" + std::to_string(bits) +
           ".exe";
}

} // namespace quarix::testing

// Skips the test when the executables could not be built on this machine.
#define QUARIX_REQUIRE_VERSION_FIXTURES()                                                          \
    do {                                                                                           \
        if (!QUARIX_VERSION_FIXTURES_BUILT) {                                                      \
            GTEST_SKIP() << "mingw-w64 windres not found";                                         \
        }                                                                                          \
    } while (false)
