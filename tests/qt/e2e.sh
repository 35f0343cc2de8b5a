#!/usr/bin/env bash
# End to end: the real gromfpad in an Xvfb of its own, bare or with openbox as window manager, typed into
# with xdotool, its text read back from the X primary selection after selecting it all with the keyboard.
# Under openbox also the frame it adds: the resize rule with that frame, centring, and what the About window
# asks of it; there the menu items are chosen through their accessible action, as openbox sometimes closes
# a menu opened with Alt+F at once. Usage: e2e.sh BINARY [bare|openbox]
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
# Focus given as a click on the window would give it.
focus() { timeout 10 xdotool windowfocus --sync "$1" && sleep 0.2; }

until_ok 20 has_windows '^GromfPad$' 1 || fail "no window captioned GromfPad appeared"
pad=$(windows '^GromfPad$')
if [[ $desktop == openbox ]]; then
  until_ok 30 registered "$app_pid" || fail "the program never showed up on the accessibility bus"
fi
until_ok 10 focused "$pad" || fail "the main window does not have the focus once shown: $(xdotool getwindowfocus)"
echo "ok: the main window has the focus once shown"

# The program's text as other programs take it, each line break an LF: selected with the keyboard (which
# raises no key press), then read from the primary selection, which the text box sets as Qt's own text boxes do.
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

xdotool type --delay 40 'hello world!'
expect_text 'gromf! gromf' "twelve keys spell the cycle"

xdotool key Return
xdotool type --delay 40 'ab'
expect_text $'gromf! gromf\ngr' "Enter starts a line and restarts the cycle"

xdotool key BackSpace Delete Left Tab ctrl+h
expect_text $'gromf! gromf\ng' "Backspace and Ctrl+H take back, Delete and arrows do nothing, Tab types"

# A drag with the mouse, then Ctrl+C: from below the text's end (the window's middle) up past the text
# area's top, where the first line ends further left; the clipboard holds exactly the second line's break
# and letter, and code 3 appends a letter as any Ctrl+C does.
eval "$(xdotool getwindowgeometry --shell "$pad")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1 sleep 0.2 \
  mousemove --sync $((X + WIDTH / 2 + 1)) $((Y + 2)) sleep 0.2 mouseup 1
xdotool key ctrl+c
copied() { [[ $(xclip -o -selection clipboard 2>/dev/null) == $'\ng' ]]; }
until_ok 10 copied || fail "a drag then Ctrl+C copied $(printf %q "$(xclip -o -selection clipboard 2>/dev/null)"), expected $(printf %q $'\ng')"
echo "ok: a drag with the mouse selects, and Ctrl+C copies exactly the selection"
expect_text $'gromf! gromf\ngr' "Ctrl+C after the copy is a key press of its own"

# The keys that make no code in the Windows program, where X11 gives them one, and Shift+Backspace.
xdotool key ctrl+alt+Return ctrl+alt+BackSpace ctrl+alt+Escape ctrl+alt+b ctrl+2 ctrl+6 ctrl+slash ctrl+shift+Return
xdotool key shift+BackSpace
expect_text $'gromf! gromf\ng' "Ctrl+Alt, Ctrl+2 and the like make nothing; Shift+Backspace takes back"
xdotool key ctrl+shift+2 ctrl+shift+6
expect_text $'gromf! gromf\ngro' "Ctrl+@ and Ctrl+^ make a code each"
xdotool key BackSpace
expect_text $'gromf! gromf\ngr' "Backspace"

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

  # The resize rule with the frame openbox really adds: the text area is the outer size less 8 x 45 pixels.
  rule_seen=
  follows_rule() {
    local left right top bottom x y w h tx ty tw th
    read -r left right top bottom < <(frame_of "$pad")
    read -r x y w h < <(box_of "$pad")
    read -r tx ty tw th < <(atspi "$app_pid" extents text Text)
    local want="$((w + left + right - 8)) x $((h + top + bottom - 45))"
    rule_seen="outer $((w + left + right)) x $((h + top + bottom)): expected a text area of $want, got $tw x $th"
    [[ "$tw x $th" == "$want" ]]
  }
  # Where a double click toggles maximising: the middle of the title bar.
  title_bar() {
    local left right top bottom x y w h
    read -r left right top bottom < <(frame_of "$pad")
    read -r x y w h < <(box_of "$pad")
    echo $((x + w / 2)) $((y - top / 2))
  }
  maximised() { xprop -id "$pad" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
  resize_step() {
    case $1 in
    shown) ;;
    resized) xdotool windowsize "$pad" 700 500 ;;
    maximised | restored)
      xdotool mousemove $(title_bar) click --repeat 2 --delay 80 1
      if [[ $1 == maximised ]]; then until_ok 10 maximised; else until_ok 10 eval '! maximised'; fi ||
        fail "a double click on the title bar did not toggle maximising: $(xprop -id "$pad" _NET_WM_STATE)"
      ;;
    esac
  }
  for step in shown resized maximised restored; do
    resize_step "$step"
    until_ok 10 follows_rule || fail "the resize rule, window $step: $rule_seen"
    echo "ok: the resize rule with openbox's frame, window $step ($rule_seen)"
  done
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
until_ok 10 focused "$about" || fail "the About window does not take the focus: $(xdotool getwindowfocus)"
echo "ok: File > About shows the About window, and it has the focus"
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

# Enter goes to OK, which has the focus: the About window goes, and the focus is back in the main window.
xdotool key Return
until_ok 10 has_windows "$about_title" 0 || fail "Enter did not close the About window"
until_ok 10 focused "$pad" || fail "the main window did not get the focus back: $(xdotool getwindowfocus)"
xdotool type z
expect_text $'gromf! gromf\ngro' "Enter closed the About window without reaching the text, and typing goes on"

choose About a
until_ok 10 has_windows "$about_title" 1 || fail "File > About showed no About window"
focus "$pad"
choose About a
sleep 0.5
has_windows "$about_title" 1 || fail "File > About again gave $(count "$about_title") About windows"
echo "ok: File > About twice gives one About window"

# File > Exit with the About window open: the main window goes, the program stays.
[[ $desktop == openbox ]] || focus "$pad"
choose Exit x
until_ok 10 has_windows '^GromfPad$' 0 || fail "File > Exit left the main window open"
sleep 0.5
ended "$app_pid" && fail "the program ended while its About window was open"
echo "ok: File > Exit closes the main window, the About window remains"

# OK, which has the focus again now that the main window is gone, ends the program.
about=$(windows "$about_title")
until_ok 10 focused "$about" || fail "the About window does not have the focus: $(xdotool getwindowfocus)"
xdotool key Return
until_ok 10 ended "$app_pid" || fail "OK did not end the program"
wait "$app_pid"
code=$?
app_pid=
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"
echo "ok: OK, with the focus, ends the program with exit code 0"
