#!/usr/bin/env bash
# Builds the Debian package, checks its contents and dependencies, installs it with apt-get (so
# missing dependencies come in), runs and validates the installed program, runs lintian, and
# removes the package again in every case, with whatever the installation brought in.
# Usage: package-test.sh <build folder> <project version>    (exit 77: skipped)
set -euo pipefail
build="$1"
version="$2"
deb="$build/vozaroz_${version}_amd64.deb"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg-deb apt-get lintian desktop-file-validate appstreamcli readelf; do
    command -v "$tool" >/dev/null || skip "$tool is missing (bash scripts/install-deps.sh test)"
done
if dpkg-query -W -f='${Status}' vozaroz 2>/dev/null | grep -q 'install ok installed'; then
    skip "vozaroz is already installed on this machine; the test would replace it"
fi

echo "--- build the package"
rm -f "$deb"
cmake --build "$build" --target package >/dev/null
[ -f "$deb" ] || fail "no $deb"

echo "--- contents"
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/vozaroz ./usr/share/applications/vozaroz.desktop \
         ./usr/share/metainfo/org.vozaroz.vozaroz.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/vozaroz.svg \
         ./usr/share/icons/hicolor/48x48/apps/vozaroz.png ./usr/share/doc/vozaroz/copyright \
         ./usr/share/man/man1/vozaroz.1.gz ./usr/share/man/zh_CN/man1/vozaroz.1.gz; do
    grep -qxF "$f" <<<"$contents" || fail "$f is not in the package"
done
! grep -q '^./usr/local\|/include/\|\.a$' <<<"$contents" || fail "build files in the package"

echo "--- dependencies"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for p in cups-client libcups2 fonts-arphic-uming fonts-arphic-gbsn00lp qt6-qpa-plugins qt6-translations-l10n \
         libqt6widgets6 libqt6printsupport6 libc6; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done

recommends="$(dpkg-deb -f "$deb" Recommends)"
grep -qE "(^|, )cups( |,|$)" <<<"$recommends" || fail "Recommends lacks cups: $recommends"

echo "--- hardening"
# The executable as packaged: position-independent, relocations read-only and bound at start, a
# stack protector and the checked forms of the C library's calls.
unpacked="$(mktemp -d /tmp/vozaroz-deb.XXXXXX)"
dpkg-deb -x "$deb" "$unpacked"
exe="$unpacked/usr/bin/vozaroz"
header="$(readelf -hW "$exe")"
dynamic="$(readelf -dW "$exe")"
segments="$(readelf -lW "$exe")"
symbols="$(readelf --dyn-syms -W "$exe")"
rm -rf "$unpacked"
grep -qE 'Type: +DYN' <<<"$header" || fail "the executable is not position-independent"
grep -qE '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "the executable is not marked PIE"
grep -qE '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "no BIND_NOW"
grep -q 'GNU_RELRO' <<<"$segments" || fail "no RELRO segment"
grep -qE ' __stack_chk_fail(@|$)' <<<"$symbols" || fail "no stack protector (__stack_chk_fail)"
grep -qE ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols" || fail "no fortified calls (__*_chk)"

echo "--- lintian"
lintianReport="$(lintian --fail-on error --display-info "$deb" 2>/dev/null)" || fail "lintian reports errors: $lintianReport"
[ -z "$lintianReport" ] || echo "$lintianReport"
! grep -q 'hardening-' <<<"$lintianReport" || fail "lintian finds the executable not hardened"

echo "--- install"
packagesBefore="$(dpkg-query -W -f='${Package}\n' | sort)"
cleanup() {
    apt-get remove -y -q -o DPkg::Lock::Timeout=300 vozaroz >/dev/null 2>&1 || true
    # what the installation brought in goes too, so the machine is left as it was
    local added
    added="$(comm -13 <(echo "$packagesBefore") <(dpkg-query -W -f='${Package}\n' | sort))"
    [ -z "$added" ] || apt-get remove -y -q -o DPkg::Lock::Timeout=300 $added >/dev/null 2>&1 || true
    rm -rf "${home:-}"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 --no-install-recommends "$(realpath "$deb")" \
    >/dev/null 2>"${TMPDIR:-/tmp}/vozaroz-apt.err" || { cat "${TMPDIR:-/tmp}/vozaroz-apt.err" >&2; fail "apt-get install"; }

echo "--- the installed program"
[ "$(/usr/bin/vozaroz --version)" = "vozaroz $version" ] || fail "installed --version: $(/usr/bin/vozaroz --version)"
home="$(mktemp -d /tmp/vozaroz-home.XXXXXX)"
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen /usr/bin/vozaroz --startup-only >/dev/null 2>&1 \
    || fail "the installed program did not start"
[ -f "$home/.config/vozaroz/chaqueconfig.ini" ] || fail "the installed program did not create its settings file in ~/.config/vozaroz"
[ ! -e /usr/bin/chaqueconfig.ini ] || fail "a settings file in /usr/bin"
desktop-file-validate /usr/share/applications/vozaroz.desktop || fail "desktop-file-validate"
# The menu entry names the window's icon, which is installed, and the window class the program's
# windows carry, so that the desktop shows the icon for the running window too.
grep -qx 'Icon=vozaroz' /usr/share/applications/vozaroz.desktop || fail "the desktop entry names no icon vozaroz"
grep -qx 'StartupWMClass=vozaroz' /usr/share/applications/vozaroz.desktop || fail "the desktop entry names no window class"
[ -f /usr/share/icons/hicolor/48x48/apps/vozaroz.png ] || fail "the entry's icon is not installed"
echo "--- the manual pages: English and Chinese, each with FILES and EXIT STATUS"
for page in "en:FILES:EXIT STATUS:/usr/share/man/man1/vozaroz.1.gz" "zh_CN:文件:退出状态:/usr/share/man/zh_CN/man1/vozaroz.1.gz"; do
    IFS=: read -r lang files status path <<<"$page"
    text="$(LC_ALL=C.UTF-8 man -l "$path" 2>/dev/null)" || fail "man cannot show the $lang page"
    for part in "$files" "$status" ChequeJournal.sqlite chaqueconfig.ini.bak chaqueconfig.ini.lock; do
        grep -qF "$part" <<<"$text" || fail "the $lang manual page lacks $part"
    done
done
appstreamcli validate --no-net /usr/share/metainfo/org.vozaroz.vozaroz.metainfo.xml || fail "appstreamcli validate"
echo "PASS"
