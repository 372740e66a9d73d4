#!/usr/bin/env bash
# Builds Quarix and runs every test: the core and UI tests (Release, GCC), the Debian
# package and its contents, the same tests built with clang, the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets for a bounded
# time. Installs the Debian packages it needs when missing. The installers are run
# under wine only when QUARIX_WITH_WINE=1 or CI is set, since wine pulls in the i386
# architecture and many packages; without it those tests report themselves skipped.
# With wine, the core and its tests are also cross-built for Windows and run there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# shellcheck disable=SC2086
quarix_need_packages $QUARIX_TEST_PACKAGES
with_wine=0
if [ -n "${CI:-}" ] || [ "${QUARIX_WITH_WINE:-0}" = 1 ]; then
    with_wine=1
    quarix_need_wine
    # shellcheck disable=SC2086
    quarix_need_packages $QUARIX_WINDOWS_PACKAGES
fi

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build_and_test() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

echo "== Layers: nothing outside app/ includes app/"
if grep -rn --include='*.cpp' --include='*.h' --exclude-dir=app --exclude-dir=build --exclude-dir=.git '#include "app/' .; then
    echo "The lines above include app/ from outside it; arrows point down only." >&2
    exit 1
fi

echo "== Platforms: core sources hold no code for one platform only"
# Such code lives in files named for their platform (NameWindows.cpp, NamePosix.cpp),
# which the build chooses by name; an #ifdef would hide it from the other build's eyes.
if grep -rnE --include='*.cpp' '^\s*#\s*(if|ifdef|ifndef|elif)\b.*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__)' \
    platform model script versioninfo cli | grep -vE '(Windows|Posix)\.cpp:'; then
    echo "The lines above choose a platform inside a shared source; move that code into" >&2
    echo "a NameWindows.cpp / NamePosix.cpp pair." >&2
    exit 1
fi

echo "== Build and test (application, UI, core)"
build_and_test default

echo "== Debian package from that build: build it and check its contents"
scripts/package.sh --from build/default >/dev/null
scripts/check-package.sh

echo "== The same with clang (the installers under wine run once, above)"
build_and_test clang

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build_and_test asan

echo "== Fuzz targets (bounded)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${QUARIX_FUZZ_SECONDS:-60}"

if [ "$with_wine" = 1 ]; then
    echo "== Core tests cross-built for Windows (mingw-w64), run under wine"
    build_and_test windows
fi
