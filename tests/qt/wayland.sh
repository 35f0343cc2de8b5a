#!/usr/bin/env bash
# Smoke test on Wayland: the real gromfpad on weston's headless backend, with Qt's Wayland platform and no
# X display at all, so that nothing X11-only can hold it up. Weston's own protocol log shows each window
# mapped on its output; the program is driven through its accessible actions (the headless backend has no
# keyboard): File > About, File > Exit and OK, which ends it with exit code 0 and nothing said on stderr.
# Usage: wayland.sh BINARY QT_PLATFORM_PLUGIN_DIR
set -uo pipefail
binary=$1
platforms=$2
uses_bus=yes
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools weston
need_atspi
if ! compgen -G "$platforms/libqwayland-*.so" >/dev/null; then
  missing "Qt's Wayland platform is not in $platforms (qt6-wayland is not installed; tools/deps.sh linux installs it)"
fi

fail() {
  echo "FAIL: $*"
  echo "--- gromfpad's stderr:"
  cat "$work/gromfpad.log" 2>/dev/null
  echo "--- weston's log, without its protocol dump:"
  grep -v '\]\[proto\]' "$work/weston.log" 2>/dev/null | tail -n 20
  exit 1
}

export WAYLAND_DISPLAY=gromfpad-test QT_QPA_PLATFORM=wayland
unset DISPLAY
# In the sanitized build: whole stacks for what is allocated, so that tests/sanitizers/lsan.supp can name
# the frames of Qt's Wayland platform that its leaks come from (libwayland-client has no frame pointers),
# and no list of the suppressions used, which would read as something the program said.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
[[ -n ${LSAN_OPTIONS:-} ]] && export LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --log="$work/weston.log" \
  --logger-scopes=log,proto >/dev/null 2>&1 &
weston_pid=$!
until_ok 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"
start_accessibility || fail "the accessibility bus did not start"

"$binary" </dev/null 2>"$work/gromfpad.log" &
app_pid=$!

# on_output TITLE: weston shows the surface of the program's toplevel of that title on its output, as its
# protocol log tells: the toplevel's title, its xdg_surface, that one's wl_surface, and the surface's enter.
requests() { grep -F "client $1 rq " "$work/weston.log"; }
last_match() { sed -n "s/$1/\\1/p" | tail -n 1; }
titled() {
  sed -n "s/.* client \(0x[0-9a-f]*\) rq xdg_toplevel@\([0-9]*\)\.set_title(\"$1\")$/\1 \2/p" "$work/weston.log" |
    tail -n 1
}
on_output() {
  local client toplevel xdg surface
  read -r client toplevel < <(titled "$1")
  [[ -n ${toplevel:-} ]] || return 1
  xdg=$(requests "$client" | last_match ".*xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@$toplevel)$")
  surface=$(requests "$client" | last_match ".*get_xdg_surface(new id xdg_surface@$xdg, wl_surface@\([0-9]*\))$")
  [[ -n $surface ]] && grep -Fq "client $client ev wl_surface@$surface.enter(wl_output@" "$work/weston.log"
}

until_ok 20 on_output GromfPad || fail "weston never showed a window titled GromfPad on its output"
echo "ok: weston shows the main window on its output"
until_ok 30 registered "$app_pid" || fail "the program never showed up on the accessibility bus"
sleep 1
ended "$app_pid" && fail "the program ended on its own"
echo "ok: the program keeps running on Wayland"

atspi "$app_pid" press "menu item" About || fail "the menu item About cannot be pressed"
until_ok 20 on_output 'About GromfPad\.\.\.' || fail "weston never showed the About window on its output"
echo "ok: File > About shows the About window on weston's output"

atspi "$app_pid" press "menu item" Exit || fail "the menu item Exit cannot be pressed"
sleep 0.5
ended "$app_pid" && fail "the program ended while its About window was open"
atspi "$app_pid" press "push button" OK || fail "the OK button cannot be pressed"
until_ok 10 ended "$app_pid" || fail "File > Exit and OK did not end the program"
wait "$app_pid"
code=$?
app_pid=
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"
[[ -s $work/gromfpad.log ]] && fail "the program had something to say on stderr"
echo "ok: File > Exit and OK end the program with exit code 0, and nothing on stderr"
