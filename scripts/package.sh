#!/usr/bin/env bash
# Builds the Debian package build/package/quarix_<version>_amd64.deb with CPack: a
# Release build of Quarix and quarix-cli (without tests) installed under /usr. Installs
# the Debian packages it needs when missing.
#   scripts/package.sh                      build in build/release, then package
#   scripts/package.sh --from BUILD_DIR     package a Release build made already
#                                           (the test command passes its own)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# shellcheck disable=SC2086
quarix_need_packages $QUARIX_PACKAGE_PACKAGES

build=build/release
if [ "${1:-}" = --from ]; then
    build=${2:?"usage: scripts/package.sh [--from BUILD_DIR]"}
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARIX_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    cmake --build "$build" -j "$(nproc)"
fi
package=$PWD/build/package
rm -f "$package"/quarix_*.deb
(cd "$build" && cpack -G DEB -B "$package" >/dev/null)
ls "$package"/quarix_*.deb
