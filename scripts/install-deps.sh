#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Usage: scripts/install-deps.sh [run|test]   (default: test, which is a superset of run)
set -euo pipefail

# cups-client: the program lists the printers through its lpstat at start-up.
# fonts-arphic-uming: the Song face of the print and of rare characters on the screen;
# fonts-arphic-gbsn00lp: the smaller Song face of the window's captions.
# qt6-translations-l10n: Qt's own texts in Chinese (确定, 取消, the print preview's controls).
# libqt6sql6-sqlite: Qt SQL's SQLite driver, for the journal of printed cheques; libsqlite3-dev: the
# library under it, whose rows the journal's export reads directly.
# libqt6sql6-psql: Qt SQL's PostgreSQL driver, for the journal on an office's server.
run_pkgs=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins fonts-arphic-uming
          fonts-arphic-gbsn00lp libcups2-dev cups-client qt6-translations-l10n
          libqt6sql6-sqlite libsqlite3-dev libqt6sql6-psql)
# desktop-file-utils, appstream, lintian: the package test validates what it installs;
# binutils: its readelf shows the package test the executable's hardening.
# acl: setfacl and getfacl for the tests of a shared settings file.
# clang-format-14: the check that every source file is formatted as .clang-format says.
# openprinting-ppds, foomatic-db-compressed-ppds, ghostscript: real printer drivers (PostScript and
# dot-matrix), and the renderer of what they send.
# postgresql: the tests' private server for the journal on a server (never its system cluster);
# bindfs, fuse3: two FUSE mounts of one folder, as two computers see a shared folder.
test_pkgs=(cups printer-driver-cups-pdf poppler-utils xvfb xauth xdotool imagemagick
           clang libclang-rt-14-dev desktop-file-utils appstream lintian binutils acl openprinting-ppds
           foomatic-db-compressed-ppds ghostscript clang-format-14 postgresql bindfs fuse3)

want=("${run_pkgs[@]}")
[ "${1:-test}" = "test" ] && want+=("${test_pkgs[@]}")

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run this script as root to install them." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
