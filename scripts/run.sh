#!/usr/bin/env bash
# Builds Quarix and starts it. Installs the Debian packages it needs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# shellcheck disable=SC2086
quarix_need_packages $QUARIX_BUILD_PACKAGES nsis
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARIX_BUILD_TESTS=OFF >/dev/null
cmake --build build/app --target quarix
exec build/app/bin/quarix "$@"
