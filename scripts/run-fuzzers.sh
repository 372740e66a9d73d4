#!/usr/bin/env bash
# Runs every fuzz target in BUILD/fuzz for a bounded time each, seeded with the
# corpus folder of the same name. Fails when a target finds a crash.
set -euo pipefail
build=$1
seconds=${2:-60}
cd "$(dirname "$0")/.."
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets built"
    exit 0
fi
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seeds="fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
    echo "-- $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$work/" "$work" \
        >"$work.log" 2>&1 || { tail -n 40 "$work.log"; echo "$name found a crash"; exit 1; }
    tail -n 1 "$work.log"
    rm -rf "$work" "$work.log"
done
echo "fuzz targets: ${#targets[@]} passed, 0 failed"
