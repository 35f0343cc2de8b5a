#!/usr/bin/env bash
# Start-up on a Qt that cannot read JPEG: the real gromfpad names the picture it cannot load in one line on
# stderr, exits with 1 and never maps a window. The binary runs from a folder of its own, whose qt.conf
# gives Qt a plugin folder with the platform plugins and no image format plugins.
# Usage: no-image-plugin.sh BINARY PLATFORM_PLUGIN_DIR
set -uo pipefail
binary=$1
platforms=$2

for tool in Xvfb xev; do
  if ! command -v $tool >/dev/null; then
    echo "SKIP: $tool is not installed (tools/deps.sh linux installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
xev_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xev_pid ]] && kill "$xev_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

until_ok() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

[[ -d $platforms ]] || fail "no Qt platform plugins in $platforms"
mkdir -p "$work/bin" "$work/plugins" "$work/xdg"
chmod 700 "$work/xdg"
cp "$binary" "$work/bin/gromfpad"
ln -s "$platforms" "$work/plugins/platforms"
printf '[Paths]\nPlugins = %s\n' "$work/plugins" >"$work/bin/qt.conf"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until_ok 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display") XDG_RUNTIME_DIR=$work/xdg
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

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
want="gromfpad: cannot load the About backdrop (:/pictures/backdrop/backdrop.jpg; is Qt's image format plugin installed?)"
[[ $(cat "$work/err") == "$want" ]] || fail "expected the one line '$want' on stderr, got: $(cat "$work/err")"
((after == before)) || fail "$((after - before)) window(s) mapped before the program ended"
echo "ok: without JPEG support: exit code 1, one line naming the backdrop, no window mapped"
