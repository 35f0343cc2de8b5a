#!/usr/bin/env bash
# What the table of behaviour cannot say of the real gromfpad, in an Xvfb of its own, bare or with openbox as
# window manager: a drag with the mouse selects what lies under it, as laid out on the screen, and Ctrl+C
# copies exactly that; under openbox the frame it adds and centring; and what the About window asks of a
# window manager. There File > About is chosen through its accessible action, as openbox sometimes closes a
# menu opened with Alt+F at once. Usage: e2e.sh BINARY [bare|openbox]
set -uo pipefail
binary=$1
desktop=${2:-bare}
[[ $desktop == bare || $desktop == openbox ]] || { echo "usage: $0 BINARY [bare|openbox]"; exit 2; }
[[ $desktop == openbox ]] && uses_bus=yes
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools Xvfb xdotool xclip xprop
if [[ $desktop == openbox ]]; then
  need_tools openbox xwininfo
  need_atspi
fi

fail() {
  echo "FAIL: $*"
  echo "--- gromfpad's stderr:"
  cat "$work/gromfpad.log" 2>/dev/null
  exit 1
}

start_display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
if [[ $desktop == openbox ]]; then
  start_window_manager || fail "openbox did not start: $(cat "$work/openbox.log")"
  start_accessibility || fail "the accessibility bus did not start"
fi

"$binary" </dev/null 2>"$work/gromfpad.log" &
app_pid=$!

windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
count() { windows "$1" | wc -l; }
has_windows() { [[ $(count "$1") -eq $2 ]]; }
popups() { windows "" | wc -l; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

until_ok 20 has_windows '^GromfPad$' 1 || fail "no window captioned GromfPad appeared"
pad=$(windows '^GromfPad$')
if [[ $desktop == openbox ]]; then
  until_ok 30 registered "$app_pid" || fail "the program never showed up on the accessibility bus"
fi
# Keys typed before the window has the keyboard would go nowhere.
until_ok 10 focused "$pad" || fail "the main window does not have the focus once shown: $(xdotool getwindowfocus)"

# Two lines, the second shorter than the first: "gromf! gromf", then "g".
xdotool type --delay 40 'hello world!'
xdotool key Return
xdotool type a
sleep 0.5

# A drag with the mouse, then Ctrl+C: from below the text's end (the window's middle) up past the text
# area's top, where the first line ends further left; the clipboard holds exactly the second line's break
# and letter.
eval "$(xdotool getwindowgeometry --shell "$pad")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1 sleep 0.2 \
  mousemove --sync $((X + WIDTH / 2 + 1)) $((Y + 2)) sleep 0.2 mouseup 1
xdotool key ctrl+c
copied() { [[ $(xclip -o -selection clipboard 2>/dev/null) == $'\ng' ]]; }
until_ok 10 copied || fail "a drag then Ctrl+C copied $(printf %q "$(xclip -o -selection clipboard 2>/dev/null)"), expected $(printf %q $'\ng')"
echo "ok: a drag with the mouse selects, and Ctrl+C copies exactly the selection"

# What the window manager reports of a window: the four widths of its frame and the window's own box.
frame_of() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,; }
box_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
screen_centre() { xprop -root _NET_WORKAREA | awk -F'[=,]' '{print int($2 + $4 / 2), int($3 + $5 / 2)}'; }

# centred WINDOW: its frame's centre, as the window manager frames it, within a pixel of the work area's.
centred() {
  local left right top bottom x y w h cx cy
  read -r left right top bottom < <(frame_of "$1")
  read -r x y w h < <(box_of "$1")
  read -r cx cy < <(screen_centre)
  local fx=$(((x - left) * 2 + w + left + right)) fy=$(((y - top) * 2 + h + top + bottom))
  centre_seen="frame centre $((fx / 2)),$((fy / 2)) (frame $left $right $top $bottom), screen centre $cx,$cy"
  ((fx - 2 * cx >= -2 && fx - 2 * cx <= 2 && fy - 2 * cy >= -2 && fy - 2 * cy <= 2))
}

if [[ $desktop == openbox ]]; then
  read -r left right top bottom < <(frame_of "$pad")
  [[ -n ${left:-} ]] && ((left + right + top + bottom > 0)) ||
    fail "openbox reports no frame around the main window: $(xprop -id "$pad" _NET_FRAME_EXTENTS)"
  echo "ok: openbox frames the main window: left $left, right $right, top $top, bottom $bottom pixels"
  until_ok 10 centred "$pad" || fail "the main window is not centred with its frame: $centre_seen"
  echo "ok: the main window is centred with its frame ($centre_seen)"
fi

# File > About: by its access keys on a bare display, by the menu item's action under openbox.
choose() {
  local item=$1 key=$2
  if [[ $desktop == openbox ]]; then
    atspi "$app_pid" press "menu item" "$item" || fail "the menu item $item cannot be pressed"
    return
  fi
  local before
  before=$(popups)
  xdotool key alt+f
  until_ok 10 test "$(popups)" -gt "$before" || fail "Alt+F opened no menu"
  sleep 0.3 # the menu takes the keyboard just after it appears
  xdotool key "$key"
}
about_title='^About GromfPad\.\.\.$'
choose About a
until_ok 10 has_windows "$about_title" 1 || fail "File > About showed no About window"
about=$(windows "$about_title")
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the About window asks for a taskbar entry: $(xprop -id "$about" _NET_WM_STATE)"
echo "ok: the About window is kept out of the taskbar"
# Motif hints: flags bit 0 says the functions are given; minimise 8, maximise 16 and close 32 are left out.
read -r hint_flags hint_functions < <(xprop -id "$about" _MOTIF_WM_HINTS | awk -F'[=,]' '{print $2, $3}')
(((hint_flags & 1) && !(hint_functions & (8 | 16 | 32)))) ||
  fail "the About window asks for a close, minimise or maximise button: $(xprop -id "$about" _MOTIF_WM_HINTS)"
echo "ok: the About window asks for no close, minimise or maximise button"
if [[ $desktop == openbox ]]; then
  allowed=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
  grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|FULLSCREEN)' <<<"$allowed" &&
    fail "openbox lets the About window be resized or maximised: $allowed"
  echo "ok: openbox lets the About window be neither resized nor maximised"
  # openbox never lets a program's hints take away the close and minimise buttons of a window with a title.
  echo "note: openbox keeps its own close and minimise buttons on the About window: $allowed"
  until_ok 10 centred "$about" || fail "the About window is not centred with its frame: $centre_seen"
  echo "ok: the About window is centred with its frame ($centre_seen)"
fi

