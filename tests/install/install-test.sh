#!/usr/bin/env bash
# The installed program keeps its settings where the user may write: installed into a read-only
# prefix it uses the user's configuration folder, a copy in a writable folder uses that folder,
# --folder DIR uses DIR (made with --create), and a folder whose name is GB18030 bytes under a UTF-8 locale is found.
# Usage: install-test.sh <build folder> <project version>
set -euo pipefail
build="$1"
version="$2"

work="$(mktemp -d /tmp/vozaroz-install.XXXXXX)"
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . | sort); }
before="$(listing)"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$HOME" "$work/cwd"
cd "$work/cwd" # a file here would mean the working directory was taken for the program folder
config="$XDG_CONFIG_HOME/vozaroz"

# Starts the program once (start-up only, messages on the error output).
start() { "$@" --startup-only >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/err.txt" >&2; fail "$* --startup-only failed"; }; }

echo "--- --version"
[ "$("$prefix/bin/vozaroz" --version)" = "vozaroz $version" ] || fail "--version prints $("$prefix/bin/vozaroz" --version)"

echo "--- installed: --help names the configuration folder and creates nothing"
"$prefix/bin/vozaroz" --help >"$work/help.txt"
grep -qF "$config" "$work/help.txt" || { cat "$work/help.txt"; fail "--help does not name $config"; }
[ ! -e "$config" ] || fail "--help created $config"

echo "--- installed: the settings file is created in the configuration folder, not in the prefix"
start "$prefix/bin/vozaroz"
[ -f "$config/chaqueconfig.ini" ] || fail "no settings file in $config"
[ "$(listing)" = "$before" ] || fail "the prefix changed: $(diff <(echo "$before") <(listing) || true)"

echo "--- a copy in a writable folder uses that folder"
rm -rf "$config"
mkdir "$work/portable"
cp "$prefix/bin/vozaroz" "$work/portable/"
start "$work/portable/vozaroz"
[ -f "$work/portable/chaqueconfig.ini" ] || fail "the copy did not use its own folder"
[ ! -e "$config" ] || fail "the copy used $config"

echo "--- a folder copied from Windows keeps its settings file, whatever the case of its name"
mkdir "$work/windows"
cp "$prefix/bin/vozaroz" "$work/windows/"
printf '[Default]\r\nBank=8\r\n' >"$work/windows/ChaqueConfig.INI"
start "$work/windows/vozaroz"
[ "$(ls "$work/windows")" = "$(printf 'ChaqueConfig.INI\nvozaroz')" ] || fail "a second settings file: $(ls "$work/windows")"

echo "--- a folder named in GB18030 bytes (财务支票) under a UTF-8 locale"
gbname="$(printf '\xb2\xc6\xce\xf1\xd6\xa7\xc6\xb1')"
mkdir "$work/$gbname"
cp "$prefix/bin/vozaroz" "$work/$gbname/"
start "$work/$gbname/vozaroz"
[ -f "$work/$gbname/chaqueconfig.ini" ] || fail "no settings file in the GB18030-named folder"
[ ! -e "$config" ] || fail "the GB18030-named folder fell back to $config"

echo "--- --folder DIR on a missing DIR is refused (an unmounted share), --create makes it"
status=0
"$prefix/bin/vozaroz" --startup-only --folder "$work/shared/drive" >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" -eq 2 ] || fail "--folder on a missing folder ended with status $status"
[ ! -e "$work/shared" ] || fail "--folder created the missing folder"
start "$prefix/bin/vozaroz" --folder "$work/shared/drive" --create
[ -f "$work/shared/drive/chaqueconfig.ini" ] || fail "--folder did not use its folder"
start "$prefix/bin/vozaroz" --create --folder "$work/$gbname-2"
[ -f "$work/$gbname-2/chaqueconfig.ini" ] || fail "--folder with GB18030 bytes did not use its folder"
[ ! -e "$config" ] || fail "--folder fell back to $config"

[ -z "$(ls -A "$work/cwd")" ] || fail "files in the working directory: $(ls -A "$work/cwd")"
echo "PASS"
