#pragma once

#include "tests/support/Wine.h"
#include "versioninfo/VersionQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quarix::testing {

// The executable built from rc/NAME.rc (or without resources for "no_resources") for
// 32 or 64 bits.
inline std::string VersionFixture(const std::string& name, int bits) {
    return std::string(QUARIX_VERSION_FIXTURE_DIR) + "/" + name + "-" + std::to_string(bits) +
           ".exe";
}

// A text as the reader gives it on this platform: UTF-8, or ANSI on Windows.
inline std::string NarrowText(std::u16string_view text) {
    std::vector<unsigned char> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return NarrowVersionText(bytes);
}

// The name of a language as this system's VerLanguageNameA gives it: the Windows name
// ("English (United States)", which the built-in reader gives too), or under wine the
// language alone ("English").
inline std::string LanguageNameHere(const std::string& windowsName) {
    return RunningUnderWine() ? windowsName.substr(0, windowsName.find(" (")) : windowsName;
}

} // namespace quarix::testing

// Skips the test when the executables could not be built on this machine.
#define QUARIX_REQUIRE_VERSION_FIXTURES()                                                          \
    do {                                                                                           \
        if (!QUARIX_VERSION_FIXTURES_BUILT) {                                                      \
            GTEST_SKIP() << "mingw-w64 windres not found";                                         \
        }                                                                                          \
    } while (false)
