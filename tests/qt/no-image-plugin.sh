#!/usr/bin/env bash
# Start-up on a Qt that cannot read JPEG: the real gromfpad names the picture it cannot load in one line on
# stderr, exits with 1 and never maps a window. The binary runs from a folder of its own, whose qt.conf
# gives Qt a plugin folder with the platform plugins and no image format plugins.
# Usage: no-image-plugin.sh BINARY PLATFORM_PLUGIN_DIR
set -uo pipefail
binary=$1
platforms=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools Xvfb xev

fail() {
  echo "FAIL: $*"
  exit 1
}

[[ -d $platforms ]] || fail "no Qt platform plugins in $platforms"
mkdir -p "$work/bin" "$work/plugins" "$work/xdg"
chmod 700 "$work/xdg"
cp "$binary" "$work/bin/gromfpad"
ln -s "$platforms" "$work/plugins/platforms"
printf '[Paths]\nPlugins = %s\n' "$work/plugins" >"$work/bin/qt.conf"

start_display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/xdg

# Every top-level window mapped on this display, as xev sees it.
# Line-buffered: xev would hold its output back in a file until it ends.
stdbuf -oL xev -root -event substructure >"$work/events" 2>&1 &
xev_pid=$!
maps() { grep -c '^MapNotify' "$work/events"; }
mapped_any() { (($(maps) > 0)); }

# The watch itself is checked first: the intact program's main window must show up in it.
"$binary" </dev/null >/dev/null 2>&1 &
app_pid=$!
until_ok 20 mapped_any || fail "xev saw no window of the intact program mapped"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
sleep 0.5
before=$(maps)

timeout 30 "$work/bin/gromfpad" </dev/null >"$work/out" 2>"$work/err"
code=$?
sleep 0.5
after=$(maps)

[[ $code -eq 1 ]] || fail "expected exit code 1, got $code; stderr: $(cat "$work/err")"
want="gromfpad cannot go on: cannot load the About backdrop (:/pictures/backdrop.jpg; is Qt's image format plugin installed?)"
[[ $(cat "$work/err") == "$want" ]] || fail "expected the one line '$want' on stderr, got: $(cat "$work/err")"
((after == before)) || fail "$((after - before)) window(s) mapped before the program ended"
echo "ok: without JPEG support: exit code 1, one line naming the backdrop, no window mapped"
