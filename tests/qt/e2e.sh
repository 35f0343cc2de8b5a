#!/usr/bin/env bash
# End to end: the real gromfpad in an Xvfb of its own, typed into with xdotool, its text read back from
# the X primary selection after selecting it all with the keyboard. Usage: e2e.sh BINARY
set -uo pipefail
binary=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools Xvfb xdotool xclip xprop

fail() {
  echo "FAIL: $*"
  echo "--- gromfpad's stderr:"
  cat "$work/gromfpad.log" 2>/dev/null
  exit 1
}

start_display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

"$binary" </dev/null 2>"$work/gromfpad.log" &
app_pid=$!

windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
count() { windows "$1" | wc -l; }
has_windows() { [[ $(count "$1") -eq $2 ]]; }
popups() { windows "" | wc -l; }
# Ended, or a zombie waiting for us to collect its exit code.
ended() { [[ ! -e /proc/$app_pid/stat || $(cut -d ' ' -f 3 "/proc/$app_pid/stat") == Z ]]; }
focus() { timeout 10 xdotool windowfocus --sync "$1" && sleep 0.2; }

until_ok 20 has_windows '^GromfPad$' 1 || fail "no window captioned GromfPad appeared"
pad=$(windows '^GromfPad$')

# The shown text: selected with the keyboard (which raises no key press), then read from the selection.
shown() {
  xdotool key ctrl+Home shift+ctrl+End
  xclip -o -selection primary 2>/dev/null
}
shows() { [[ $(shown) == "$1" ]]; }
expect_text() {
  local want=$1
  until_ok 10 shows "$want" || fail "$2: expected text $(printf %q "$want"), got $(printf %q "$(shown)")"
  echo "ok: $2"
}

focus "$pad"
xdotool type --delay 40 'hello world!'
expect_text 'gromf! gromf' "twelve keys spell the cycle"

xdotool key Return
xdotool type --delay 40 'ab'
expect_text $'gromf! gromf\ngr' "Enter starts a line and restarts the cycle"

xdotool key BackSpace Delete Left Tab ctrl+h
expect_text $'gromf! gromf\ng' "Backspace and Ctrl+H take back, Delete and arrows do nothing, Tab types"

# File > About by its access keys, twice: one About window.
open_about() {
  focus "$pad"
  local before
  before=$(popups)
  xdotool key alt+f
  until_ok 10 test "$(popups)" -gt "$before" || fail "Alt+F opened no menu"
  sleep 0.3 # the menu takes the keyboard just after it appears
  xdotool key a
}
open_about
until_ok 10 has_windows '^About GromfPad\.\.\.$' 1 || fail "File > About showed no About window"
about=$(windows '^About GromfPad\.\.\.$')
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the About window asks for a taskbar entry: $(xprop -id "$about" _NET_WM_STATE)"
echo "ok: File > About shows the About window, kept out of the taskbar"
open_about
sleep 0.5
has_windows '^About GromfPad\.\.\.$' 1 || fail "File > About again gave $(count '^About GromfPad\.\.\.$') About windows"
echo "ok: File > About twice gives one About window"

# File > Exit with the About window open: the main window goes, the program stays.
focus "$pad"
before=$(popups)
xdotool key alt+f
until_ok 10 test "$(popups)" -gt "$before" || fail "Alt+F opened no menu"
sleep 0.3
xdotool key x
until_ok 10 has_windows '^GromfPad$' 0 || fail "File > Exit left the main window open"
sleep 0.5
ended && fail "the program ended while its About window was open"
echo "ok: File > Exit closes the main window, the About window remains"

# OK, which has the focus from the start, ends the program.
focus "$(windows '^About GromfPad\.\.\.$')"
xdotool key Return
until_ok 10 ended || fail "OK did not end the program"
wait "$app_pid"
code=$?
app_pid=
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"
echo "ok: OK ends the program with exit code 0"
