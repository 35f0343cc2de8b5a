#!/usr/bin/env bash
# What a screen reader reads of the real gromfpad, over AT-SPI on a D-Bus session of the test's own, in an
# Xvfb of its own (with openbox as window manager when asked): both windows' accessible trees against their
# designs, the text area's text, caret and the changes it announces after real keys from xdotool, and which
# window and control have the focus. Usage: a11y.sh BINARY [bare|openbox]
set -uo pipefail
binary=$1
desktop=${2:-bare}
[[ $desktop == bare || $desktop == openbox ]] || { echo "usage: $0 BINARY [bare|openbox]"; exit 2; }
uses_bus=yes
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_tools Xvfb xdotool
need_atspi
[[ $desktop == openbox ]] && need_tools openbox xprop
failures=0

give_up() {
  echo "FAIL: $*"
  echo "--- gromfpad's stderr:"
  cat "$work/gromfpad.log" 2>/dev/null
  exit 1
}
check() {
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    diff <(echo "$2") <(echo "$3") | sed -n 's/^</  expected:/p; s/^>/  got:     /p'
    failures=$((failures + 1))
  fi
}

start_display || give_up "Xvfb did not start: $(cat "$work/xvfb.log")"
if [[ $desktop == openbox ]]; then
  start_window_manager || give_up "openbox did not start: $(cat "$work/openbox.log")"
fi
start_accessibility || give_up "the accessibility bus did not start"
# Listening before the program starts, so that no change it announces can come before the listener.
start_watch "$work/events" || give_up "nothing listens for the accessibility bus's events: $(cat "$work/events.log")"

"$binary" </dev/null 2>"$work/gromfpad.log" &
app_pid=$!
until_ok 30 registered "$app_pid" || give_up "the program never showed up on the accessibility bus"

tree() { atspi "$app_pid" tree; }
shows_tree() { [[ $(tree) == "$1" ]]; }
# expect_tree WHAT EXPECTED: the tree settles as expected (the focus arrives a moment after the window).
expect_tree() {
  until_ok 10 shows_tree "$2"
  check "$1" "$2" "$(tree)"
}
text() { atspi "$app_pid" text Text; }
events() { grep "^$app_pid " "$work/events" | cut -d' ' -f2-; }
has_events() { [[ $(events | grep -c .) -ge $1 ]]; }

# frmPad's design, as read: the client area holds the text area, named for what it holds; the menu bar
# holds File with its items. What Qt puts inside its text box (viewport, scroll bars) is left out.
main_window='  frame "GromfPad" [active showing]
    filler "" [showing]
      text "Text" [focused focusable multi-line read-only showing]
    menu bar "" [showing]
      menu item "File" [showing]
        popup menu "" []
          menu item "About" []
          separator "" []
          menu item "Exit" []'
main_window_behind=${main_window/ \[active showing\]/ [showing]}
main_window_behind=${main_window_behind/\[focused focusable/[focusable}
# frmAbout's design, as read: each label's caption once, in tab order with the OK button, which is the default
# button and has the focus, then the icon by what it shows; the backdrop and the line are decoration.
about_window='  frame "About GromfPad..." [active showing]
    filler "" [showing]
      label "written and designed by Ole Brummer of Humbug Crew" [showing]
      push button "OK" [focused default focusable showing]
      label "produced by the Humbug Crew" [showing]
      label "Free of charge and without any warranty. Not to be recompiled or altered in any way." [showing]
      label "ole@example.org" [showing]
      label "gromf.example.org" [showing]
      label "gromf" [showing]
      label "PAD" [showing]
      image "GromfPad icon: a hand writing with a yellow pencil on a notepad" [showing]'
application='application "gromfpad" [showing]'

expect_tree "the main window reads as designed, the text area focused" "$application
$main_window"

# Real keys, typed into whatever has the focus: the program's own.
xdotool type --delay 40 'Hi there'
xdotool key Return
xdotool type x
until_ok 10 has_events 10
check "the text area's text after typing and Enter, the line break shown as one" \
  $'gromf! g\ng' "$(text)"
caret() { atspi "$app_pid" caret Text; }
caret_at() { [[ $(caret) == "$1" ]]; }
until_ok 10 caret_at 10
check "the caret after typing, at the end" 10 "$(caret)"
# Home raises no key press: the caret goes to the second line's start, after the one shown line break.
xdotool key Home
until_ok 10 caret_at 9
check "the caret after Home, counted as a screen reader counts" 9 "$(caret)"
xdotool key BackSpace BackSpace BackSpace
xdotool type y
until_ok 10 has_events 13
check "the text area's text after three Backspaces (the second takes the LF of CR LF) and a key" \
  'gromf! g!' "$(text)"
# Each shown character announced as it comes and goes, a line break as one LF. The LF of a CR LF pair is
# not shown, so taking it changes nothing a screen reader could tell.
check "the changes the text area announced, one per shown character" 'insert 0 "g"
insert 1 "r"
insert 2 "o"
insert 3 "m"
insert 4 "f"
insert 5 "!"
insert 6 " "
insert 7 "g"
insert 8 "\n"
insert 9 "g"
delete 9 "g"
delete 8 "\n"
insert 8 "!"' "$(events)"

# File > About, as a screen reader's user chooses it: the menu item's action.
atspi "$app_pid" press "menu item" About || give_up "the menu item About cannot be pressed"
expect_tree "the About window reads as designed, focused, the OK button holding the focus" "$application
$main_window_behind
$about_window"

# Enter goes to OK, which has the focus: the About window goes, the main window has the focus back.
xdotool key Return
expect_tree "OK closes the About window, the main window has the focus again" "$application
$main_window"
xdotool type z
until_ok 10 has_events 14
check "Enter reached OK only, and typing goes to the text area again" 'gromf! g! ' "$(text)"

# File > Exit: the program ends, with exit code 0 (the sanitized build reports its findings at exit).
atspi "$app_pid" press "menu item" Exit || give_up "the menu item Exit cannot be pressed"
until_ok 10 ended "$app_pid" || give_up "File > Exit did not end the program"
wait "$app_pid"
code=$?
app_pid=
check "File > Exit ends the program with exit code 0" 0 "$code"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  echo "--- gromfpad's stderr:"
  cat "$work/gromfpad.log"
  exit 1
fi
echo "all checks passed"
