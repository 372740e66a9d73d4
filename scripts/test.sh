#!/usr/bin/env bash
# Builds Quarix and runs every test: the core and UI tests (Release, GCC), the same built
# with clang, the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded
# time. Installs the Debian packages it needs when missing. The installers are run
# under wine only when QUARIX_WITH_WINE=1 or CI is set, since wine pulls in the i386
# architecture and many packages; without it those tests report themselves skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# shellcheck disable=SC2086
quarix_need_packages $QUARIX_TEST_PACKAGES
if [ -n "${CI:-}" ] || [ "${QUARIX_WITH_WINE:-0}" = 1 ]; then
    quarix_need_wine
fi

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Layers: nothing outside app/ includes app/"
if grep -rn --include='*.cpp' --include='*.h' --exclude-dir=app --exclude-dir=build --exclude-dir=.git '#include "app/' .; then
    echo "The lines above include app/ from outside it; arrows point down only." >&2
    exit 1
fi

echo "== Build and test (application, UI, core)"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== The same with clang (the installers under wine run once, above)"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== Fuzz targets (bounded)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${QUARIX_FUZZ_SECONDS:-60}"
