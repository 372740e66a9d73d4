# Sourced by run.sh and test.sh: makes sure the Debian packages a command needs are
# installed, installing the missing ones with apt-get when we may (root or sudo), and
# otherwise stopping with the line to run.

quarix_missing_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

quarix_apt() {
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo DEBIAN_FRONTEND=noninteractive "$@"
    else
        return 99
    fi
}

# quarix_need_packages PKG... : installs what is missing, or explains and exits.
quarix_need_packages() {
    local missing
    missing=$(quarix_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing packages: $missing"
    if ! quarix_apt apt-get update -qq; then
        echo "Quarix needs these Debian packages, and this user may not install them:" >&2
        echo "    sudo apt-get install $missing" >&2
        echo "Run that line (or run this command as root), then try again." >&2
        exit 1
    fi
    # shellcheck disable=SC2086
    quarix_apt apt-get install -y -qq $missing
}

# Wine runs the 32-bit NSIS installers: it needs the i386 architecture.
quarix_need_wine() {
    local missing
    missing=$(quarix_missing_packages wine wine32 wine64)
    [ -z "$missing" ] && return 0
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        if ! quarix_apt dpkg --add-architecture i386; then
            echo "The wine tests need:" >&2
            echo "    sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install wine wine32 wine64" >&2
            exit 1
        fi
    fi
    quarix_need_packages wine wine32 wine64
}

# The core cross-built for Windows and its tests run under 64-bit wine: the mingw-w64 C++
# compiler (posix threads, as Qt's MinGW builds), GoogleTest's sources to build for it.
QUARIX_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64"

QUARIX_BUILD_PACKAGES="cmake ninja-build g++ qt6-base-dev libgl1-mesa-dev"
# dpkg-shlibdeps (dpkg-dev) and file work out the package's Depends.
QUARIX_PACKAGE_PACKAGES="$QUARIX_BUILD_PACKAGES dpkg-dev file"
QUARIX_TEST_PACKAGES="$QUARIX_PACKAGE_PACKAGES libxcb1-dev desktop-file-utils appstream libxml2-utils shared-mime-info libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev nsis nsis-doc osslsigncode openssl xvfb xauth gcc-mingw-w64-i686-win32 gcc-mingw-w64-x86-64-win32 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64"
