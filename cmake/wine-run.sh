#!/bin/sh
# The emulator of the Windows test build: runs a Windows program under 64-bit wine in
# the prefix named first, so that `ctest --preset windows` works on Linux.
#
#   wine-run.sh PREFIX --start                 make the prefix, start its wine server
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]   run a program there
#   wine-run.sh PREFIX --stop                  end the server and everything it runs
#
# Every test shares one prefix: making one takes seconds, starting a program in a
# running one a tenth of a second. --start starts the server and wine's own background
# programs detached, with no output of their own: started by a test they would inherit
# its output and hold it open long after the test ended, and ctest would wait for them.
set -eu
prefix=$1
shift
mkdir -p "$prefix"
WINEPREFIX=$(cd "$prefix" && pwd)
export WINEPREFIX
export WINEDEBUG=-all
# No display, and no prompts to install the .NET and HTML engines.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# `wine64` on PATH where the distribution has one; Debian keeps it in /usr/lib/wine.
# The 64-bit loader works even where the kernel cannot run 32-bit programs.
wine64=$(command -v wine64 || true)
[ -n "$wine64" ] || wine64=/usr/lib/wine/wine64
if [ ! -x "$wine64" ]; then
    echo "wine-run.sh: 64-bit wine not found (Debian package wine64)" >&2
    exit 1
fi
wine_dir=$(dirname "$(readlink -f "$wine64")")
server=
for candidate in "$wine_dir/wineserver64" "$wine_dir/wineserver" "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
        server=$candidate
        break
    fi
done
if [ -z "$server" ]; then
    echo "wine-run.sh: wineserver not found beside $wine64" >&2
    exit 1
fi

case "${1:-}" in
--start)
    # A server left by an interrupted run would still hold the old programs.
    "$server" -k </dev/null >/dev/null 2>&1 || true
    "$server" -w </dev/null >/dev/null 2>&1 || true
    # The server stays two minutes after its last program, --stop ends it sooner.
    "$server" -p120 </dev/null >/dev/null 2>&1 || true
    # The first program makes the prefix and starts wine's background programs.
    log="$WINEPREFIX/start.log"
    if ! "$wine64" cmd /c exit </dev/null >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
    # The new profile's Documents, Desktop and the like link to the home folder; a test
    # that writes or deletes there must stay inside the prefix.
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link" && mkdir "$link"
        fi
    done
    exit 0
    ;;
--stop)
    "$server" -k </dev/null >/dev/null 2>&1 || true
    exec "$server" -w </dev/null
    ;;
esac
# A program never runs in a prefix that --start did not make, or whose user folders
# still lead to the home folder: what a test deletes there must stay in the prefix.
if [ ! -d "$WINEPREFIX/drive_c/users" ]; then
    echo "wine-run.sh: $WINEPREFIX is not made yet: run $0 $prefix --start first" >&2
    exit 1
fi
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        echo "wine-run.sh: $link leads out of the prefix; run --start again" >&2
        exit 1
    fi
done
exec "$wine64" "$@"
