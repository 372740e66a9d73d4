#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made: its fields, its files, the
# desktop entry and the AppStream data validated, and the installed quarix-cli finding
# its configuration in share/quarix. It unpacks the package into a temporary folder and
# installs nothing on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Quarix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build/package/quarix_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no package at $deb; run scripts/package.sh first" >&2; exit 1; }
app_id=org.quarix.quarix
failures=0
fail() { echo "package: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarix ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q '\bnsis\b' <<<"$depends" && fail "nsis must be recommended, not required: $depends"
[ "$(field Recommends)" = nsis ] || fail "Recommends is '$(field Recommends)'"
[ "$(field Suggests)" = wine ] || fail "Suggests is '$(field Suggests)'"
field Description | grep -q '^ ;' && fail "the Description has stray separators"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
    ./usr/bin/quarix
    ./usr/bin/quarix-cli
    ./usr/share/quarix/fields.ini
    ./usr/share/quarix/graphics.ini
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/mime/packages/$app_id.xml"
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    ./usr/share/doc/quarix/guide.html
    ./usr/share/doc/quarix/README.md
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "missing $file"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"

desktop-file-validate "$share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Development;' "$share/applications/$app_id.desktop" ||
    fail "the desktop entry is not in Development"
grep -qx 'MimeType=text/x-nsis;' "$share/applications/$app_id.desktop" ||
    fail "the desktop entry does not open NSIS scripts"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" ||
        fail "the AppStream data is not valid"
fi
xmllint --noout "$share/icons/hicolor/scalable/apps/$app_id.svg" "$share/mime/packages/$app_id.xml" ||
    fail "the SVG icon or the MIME definition is not well-formed XML"
for size in "${sizes[@]}"; do
    file "$share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
        grep -q "PNG image data, $size x $size" || fail "the ${size}px icon is not a ${size}x${size} PNG"
done
# The MIME database built from the package's definition knows both file types.
if command -v update-mime-database >/dev/null; then
    cp -r /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/" 2>/dev/null || true
    update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
    for glob in '*.nsi' '*.nsh'; do
        grep -qF "text/x-nsis:$glob" "$share/mime/globs" || fail "no MIME type for $glob"
    done
fi

# The installed command line finds its configuration in ../share/quarix: the rows of
# fields.ini, and the themes of graphics.ini that the project check looks up.
cli="$root/usr/bin/quarix-cli"
work=$(mktemp -d -p "$root")
"$cli" --version | grep -qx "quarix-cli $version" || fail "quarix-cli --version"
(
    cd "$work" && echo MZ >app.exe && "$cli" new p.nsi &&
        "$cli" set p.nsi "Application Name=Packaged" "Application Version=1.0" \
            "Application Website=https://example.org/" &&
        "$cli" add p.nsi app.exe >/dev/null
) || fail "the installed quarix-cli cannot write a project"
"$cli" show "$work/p.nsi" --json | grep -qF '"Application Name": "Packaged"' ||
    fail "the installed quarix-cli did not find fields.ini in share/quarix"
"$cli" check "$work/p.nsi" | grep -qx "$work/p.nsi: no problems" ||
    fail "the installed quarix-cli did not find the themes of graphics.ini in share/quarix"

if [ "$failures" -ne 0 ]; then
    echo "$deb: $failures problem(s)" >&2
    exit 1
fi
echo "$deb: fields, files, desktop entry, AppStream data, icons and MIME type are in order"
