#!/usr/bin/env bash
# End-to-end tests of gromfpad.exe under Wine: real keys and clicks (xdotool) into the real program on its
# own Xvfb display and Wine prefix, its state read back with gromfpad-probe.exe.
#
#   e2e.sh prefix            boots the Wine prefix that the cases copy (the CTest fixture)
#   e2e.sh prefix-cleanup    removes it again
#   e2e.sh CASE              runs one case: caret, resize, about, resources, dpi144,
#                            dll-search, unwind (gromfpad-unwind.exe, linked the way gromfpad.exe is),
#                            startfail, nodisplay, aboutfail, keyfail, accessible, accessible-lifetime,
#                            view (the text area's own view under the mouse and the wheel),
#                            title-click (the File title's Click as its menu opens, in gromfpad-testbed.exe)
#
# Needs GROMFPAD_EXE, GROMFPAD_PROBE, GROMFPAD_UNWIND, GROMFPAD_FAULTS and E2E_WORK in the environment (CTest
# registration sets them).
set -euo pipefail
: "${GROMFPAD_FAULTS:?path to gromfpad-faults.exe}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

main=GromfPad
about="About GromfPad..."

# The main window's frame and place; the resize rule at every size is the table's (tests/behaviour).
case_resize() {
    start_program
    expect_eq "designed client area" "561 424" "$(probe_value client window "$main")"
    expect_eq "main window frame" "caption sysmenu sizable minimizebox maximizebox" \
        "$(probe_value flags window "$main")"
    expect_eq "main window has the menu bar" 1 "$(probe_value menu window "$main")"
    expect_eq "text area scroll bars and border" "hscroll vscroll clientedge tabstop" \
        "$(probe_value flags control "$main" GromfPadTextView)"
    read -r _ work_top work_w work_h <<<"$(probe_value workarea screen)"
    read -r x y w h <<<"$(probe_value outer window "$main")"
    expect_eq "centred across the work area" $(((work_w - w) / 2)) "$x"
    expect_eq "centred down the work area" $((work_top + (work_h - h) / 2)) "$y"
    # The designed client size plus the rule's allowance gives the text area the whole client area.
    probe resize "$main" $((561 + 8)) $((424 + 45)) >/dev/null
    expect_eq "text area at the designed outer size" "0 0 561 424" "$(probe_value box control "$main" GromfPadTextView)"
}

open_about() {
    keys alt+f a
    expect_eq "one About window after File > About" 1 "$(probe_value count count "$about" 1 10000)"
}

# The About window's frame, size and place, and its OK's; what About does is the table's (tests/behaviour).
case_about() {
    start_program
    open_about
    expect_eq "About frame: a tool window without control box, not sizable" "caption popup toolwindow" \
        "$(probe_value flags window "$about")"
    expect_eq "About client area" "612 223" "$(probe_value client window "$about")"
    expect_eq "About has no owner" 00000000 "$(probe_value owner window "$about")"
    read -r _ work_top work_w work_h <<<"$(probe_value workarea screen)"
    read -r x y w h <<<"$(probe_value outer window "$about")"
    expect_eq "About centred across the work area" $(((work_w - w) / 2)) "$x"
    expect_eq "About centred down the work area" $((work_top + (work_h - h) / 2)) "$y"
    expect_eq "OK's place and size" "504 168 81 25" "$(probe_value box control "$about" Button)"
}

case_resources() {
    local exe
    exe=$(windows_path "$GROMFPAD_EXE")
    local version
    version=$(probe version "$exe")
    local expected=(
        "fixed-file 1.0.0.0"
        "fixed-product 1.0.0.0"
        "translation 0407 04b0"
        'ProductName "gromfPad"'
        'InternalName "gromfpad"'
        'OriginalFilename "gromfpad.exe"'
        'FileVersion "1.00"'
        'ProductVersion "1.00"'
        'CompanyName "Humbug Crew"'
        'FileDescription "GromfPad, the joke text pad"'
        'LegalCopyright "(c) 2026 Humbug Crew"'
    )
    local line key
    for line in "${expected[@]}"; do
        key=${line%% *}
        expect_eq "version record: $key" "$line" "$(grep -m1 "^$key " <<<"$version" || true)"
    done
    local icons
    icons=$(probe icons "$exe" | grep '^image' | sort)
    expect_eq "the executable's icon: 32 and 16 pixels, 16 colours each" \
        "image 16x16 colours 16 bits 4 dib-bits 4
image 32x32 colours 16 bits 4 dib-bits 4" "$icons"
}

# DLLs loaded on demand (COM, the picture loader) come from the system folder only: the program says so
# before its first COM call. Wine's relay log shows the calls of the program's thread in order.
case_dll_search() {
    local watched='KERNEL32.SetDefaultDllDirectories|(ole32|combase).CoInitializeEx'
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f \
        /d 'kernel32.SetDefaultDllDirectories;ole32.CoInitializeEx;combase.CoInitializeEx' >>"$work/wine.log" 2>&1
    wineserver -w
    WINEDEBUG=-all,+relay start_program
    local thread calls
    thread=$(sed -n 's/^\([0-9a-f]*\):Call KERNEL32.SetDefaultDllDirectories.*/\1/p' "$work/wine.log" |
        head -n1)
    calls=$(grep -E "^$thread:(Call|Ret) +($watched)" "$work/wine.log" |
        sed -E 's/^[0-9a-f]+:(Call|Ret) +//; s/ ret=[0-9a-f]+$//' | head -n3)
    expect_eq "the first calls: system-folder DLLs only, then COM" \
        "KERNEL32.SetDefaultDllDirectories(00000800)
KERNEL32.SetDefaultDllDirectories() retval=00000001
combase.CoInitializeEx(00000000,00000002)" "${thread:+$calls}"
}

# gromfpad.exe's way of linking (cmake/gc-unwind-link.sh) keeps the unwind table of every function it
# keeps: gromfpad-unwind.exe, linked the same way, throws through each kind of function and catches.
case_unwind() {
    [[ -f ${GROMFPAD_UNWIND:-} ]] || { log "no gromfpad-unwind.exe at '${GROMFPAD_UNWIND:-}'"; exit 1; }
    local output status=0
    output=$(wine "$GROMFPAD_UNWIND" 2>&1 | tr -d '\r') || status=$?
    log "$output"
    expect_eq "every exception reached its catch" "0 failed, exit code 0" \
        "$(tail -n1 <<<"$output"), exit code $status"
}

case_dpi144() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >>"$work/wine.log" 2>&1
    wineserver -w
    start_program
    expect_eq "the desktop runs at 144 DPI" 144 "$(probe_value dpi screen)"
    expect_size_near "main client area at 144 DPI (1.5 x 561 x 424)" "842 636" "$(probe_value client window "$main")"
    # The rule in twips at 10 twips to the pixel: 120 and 675 twips are 12 and 67.5 pixels.
    read -r _ _ w h <<<"$(probe_value outer window "$main")"
    read -r _ _ bw bh <<<"$(probe_value box control "$main" GromfPadTextView)"
    expect_size_near "text area at 144 DPI: outer less 12 x 67.5 pixels" "$((w - 12)) $((h - 67))" "$bw $bh"
    open_about
    expect_size_near "About client area at 144 DPI (1.5 x 612 x 223)" "918 335" "$(probe_value client window "$about")"
    read -r _ _ bw bh <<<"$(probe_value box control "$about" Button)"
    expect_size_near "OK at 144 DPI (1.5 x 81 x 25)" "122 38" "$bw $bh"
}

# Start-up without Wine's image codecs, which OLE's picture loader decodes JPEG with: the About backdrop
# cannot be loaded, so the program says so in a message box, shows no window of its own and ends with 1.
case_startfail() {
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;windowscodecs=d"
    start_direct "$GROMFPAD_EXE"
    local box
    box=$(probe message "$main" shown 20000)
    expect_eq "a message box names the backdrop" \
        "message \"GromfPad cannot go on: cannot load the About backdrop (JPEG) from the program's resources\"" \
        "$(grep '^message' <<<"$box")"
    expect_eq "no window of the program beside it" "" "$(grep '^beside' <<<"$box" || true)"
    find_desktop_window
    keys Return
    wait_for_exit 20
    expect_eq "OK ends the program with exit code 1" 1 "$exit_code"
}

# Start-up without an X display: Wine cannot give the program its windows. No message box can show
# either, so its text is read from Wine's trace of the call; the program must end with 1, not hang.
case_nodisplay() {
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW /f \
        >>"$work/wine.log" 2>&1
    wineserver -w
    local code=0
    (unset DISPLAY && cd "$work" && WINEDEBUG=-all,+relay exec timeout 60 wine "$(windows_path "$GROMFPAD_EXE")" \
        </dev/null >/dev/null 2>"$work/relay.log") || code=$?
    expect_eq "the program ends with exit code 1" 1 "$code"
    local text
    text=$(sed -n 's/.*Call user32\.MessageBoxW([0-9a-f]*,[0-9a-f]* L"\([^"]*\)".*/\1/p' "$work/relay.log")
    if [[ $text =~ ^"GromfPad cannot go on: cannot create the "(window\ frmPad|control\ frmPad\.Text1)$ ]]; then
        log "ok: the message names what could not be created: $text"
    else
        fail "the message" "GromfPad cannot go on: cannot create the window or control of frmPad" "${text:-no call}"
    fi
}

# The About window cannot be built while the program runs (the system refuses its button): a message box
# in front of the main window says so, and the main window carries on with its text.
case_aboutfail() {
    start_direct "$GROMFPAD_FAULTS" Button
    expect_eq "the main window appears" 1 "$(probe_value count count "$main" 1 20000)"
    find_desktop_window
    type_text ab
    expect_text "text before About" "gr"
    local try box
    for try in first second; do
        keys alt+f a
        box=$(probe message "$main" shown 10000)
        expect_eq "$try File > About: a message box names the About window's button" \
            'message "GromfPad goes on without that window: cannot create the control frmAbout.Command1"' \
            "$(grep '^message' <<<"$box")"
        expect_eq "$try File > About: the main window waits behind it" "beside \"$main\" enabled 0" \
            "$(grep '^beside' <<<"$box")"
        expect_eq "$try File > About: no About window" 0 "$(probe_value count count "$about")"
        keys Return
        expect_eq "$try File > About: OK closes the message box" "none" \
            "$(probe_value message message "$main" gone 10000)"
        type_text c
    done
    expect_text "typing goes on in the main window, its text kept" "grom"
    keys alt+f x
    wait_for_exit 20
    expect_eq "File > Exit then ends the program with exit code 0" 0 "$exit_code"
}

# An error that is no window's failure to build, met in a window procedure (a key press): the program
# cannot go on. Its message box must stay until it is read, with no window of the program behind it.
case_keyfail() {
    start_direct "$GROMFPAD_FAULTS" key
    expect_eq "the main window appears" 1 "$(probe_value count count "$main" 1 20000)"
    find_desktop_window
    type_text a
    expect_eq "a message box names the error" 'message "GromfPad cannot go on: a key press went wrong"' \
        "$(probe message "$main" shown 10000 | grep '^message')"
    sleep 1
    local box
    box=$(probe message "$main")
    expect_eq "a second later the message box is still there" \
        'message "GromfPad cannot go on: a key press went wrong"' "$(grep '^message' <<<"$box")"
    expect_eq "no window of the program beside it" "" "$(grep '^beside' <<<"$box" || true)"
    keys Return
    wait_for_exit 20
    expect_eq "OK ends the program with exit code 1" 1 "$exit_code"
}

# After each replacement the caret stands at the end of the text, scrolled into view across and down.
expect_caret_at_end() {
    local length=$1 caret
    caret=$(probe caret "$main")
    expect_eq "$2: caret at the end" "selection $length $length" "$(grep '^selection' <<<"$caret")"
    expect_eq "$2: caret in view" "inview 1" "$(grep '^inview' <<<"$caret")"
}

case_caret() {
    start_program
    # A text box's own length limit would stop the appending silently; the text area has none to speak of.
    local limit
    limit=$(probe_value limit caret "$main")
    ((limit > 1000000)) && log "ok: the text area takes $limit characters" ||
        fail "the text area's length limit lifted" "over a million characters" "$limit"
    type_text "$(printf 'q%.0s' {1..100})" # one line wider than the text area
    expect_text "a long line" "$(printf 'gromf! %.0s' {1..14})gr"
    expect_caret_at_end 100 "after a long line"
    local returns=()
    for _ in {1..40}; do returns+=(Return); done
    keys "${returns[@]}" # more lines than the text area shows
    expect_caret_at_end 180 "after many lines"
    local first
    first=$(probe_value firstline caret "$main")
    ((first > 0)) && log "ok: the text area scrolled down to line $first" ||
        fail "the text area scrolled down" "a first shown line above 0" "$first"
    keys ctrl+Home # the caret and the view go back to the top; the next key brings both to the end
    expect_eq "Ctrl+Home scrolls to the top" "0" "$(probe_value firstline caret "$main")"
    type_text q
    expect_caret_at_end 181 "a key after Ctrl+Home"
}

# place_of N: where the text area draws character N, as "X Y" on the screen (its top left corner).
place_of() { probe_value screen place "$main" "$1"; }

# The text area's own view under the real mouse, wheel and keys: a long line followed to its end, a word
# double-clicked, a selection dragged (also past the edge, which scrolls) and copied, the wheel both ways.
case_view() {
    start_program
    wait_for_focus GromfPadTextView
    local line
    line=$(printf 'gromf! %.0s' {1..286})
    line=${line:0:2000}
    xdotool windowfocus --sync "$desktop_window" 2>/dev/null || xdotool windowfocus "$desktop_window"
    xdotool type --delay 8 "$(printf 'q%.0s' {1..2000})"
    expect_eq "2 000 keys make one line" "\"$line\"" "$(probe_value text text "$main" "$line" 60000)"

    local caret width height x y
    caret=$(probe caret "$main")
    expect_eq "long line: the caret at its end" "selection 2000 2000" "$(grep '^selection' <<<"$caret")"
    expect_eq "long line: shown from its first line" "firstline 0" "$(grep '^firstline' <<<"$caret")"
    expect_eq "long line: the caret in view" "inview 1" "$(grep '^inview' <<<"$caret")"
    read -r width height <<<"$(probe_value clientsize place "$main" 1999)"
    read -r x y <<<"$(probe_value client place "$main" 1999)"
    ((x >= 0 && x < width && y == 0)) && log "ok: the last character is drawn inside the text area" ||
        fail "the last character drawn inside 0 0 $width $height" "a point inside" "$x $y"
    read -r x _ <<<"$(probe_value client place "$main" 0)"
    ((x < 0)) && log "ok: the line's start is scrolled out to the left ($x)" ||
        fail "the line's start scrolled out to the left" "a negative x" "$x"

    # Character 1981 begins the word "gromf!" (every word starts at a multiple of 7).
    read -r x y <<<"$(place_of 1983)"
    xdotool mousemove --sync $((x + 2)) $((y + 5)) click --repeat 2 --delay 80 1
    expect_eq "a double-click selects the word \"${line:1981:6}\"" "selection 1981 1987" \
        "$(probe_value selection caret "$main" | sed 's/^/selection /')"

    local from_x to_x
    read -r from_x y <<<"$(place_of 1960)"
    read -r to_x _ <<<"$(place_of 1975)"
    xdotool mousemove --sync $((from_x + 1)) $((y + 5)) mousedown 1
    xdotool mousemove --sync $(((from_x + to_x) / 2)) $((y + 5)) mousemove --sync $((to_x + 1)) $((y + 5)) mouseup 1
    expect_eq "a drag selects from where it began to where it ended" "selection 1960 1975" \
        "$(probe_value selection caret "$main" | sed 's/^/selection /')"
    keys ctrl+c
    expect_eq "Ctrl+C copies exactly the dragged selection" "\"${line:1960:15}\"" "$(probe_value clipboard clipboard)"
    expect_text "Ctrl+C is then code 3, which appends like a letter" "${line}!"

    # Held past the left edge, the drag scrolls the line back and selects on into what comes into view.
    # (The button goes up back inside: let go over Wine's desktop window, keys miss the program until the
    # next click, whatever window had the capture.)
    local before start end box_x first_shown
    read -r box_x _ <<<"$(probe_value screen control "$main" GromfPadTextView)"
    local cycle
    read -r before y <<<"$(probe_value client place "$main" 1990)"
    read -r cycle _ <<<"$(probe_value client place "$main" 1983)"
    cycle=$((before - cycle)) # the width of "gromf! "
    first_shown=$((1990 - 7 * (before / cycle + 1))) # this character and those before it lay left of the view
    read -r x y <<<"$(place_of 1990)"
    xdotool mousemove --sync $((x + 1)) $((y + 5)) mousedown 1
    xdotool mousemove --sync $((box_x - 30)) $((y + 5))
    sleep 1.5
    xdotool mousemove --sync $((box_x + 1)) $((y + 5)) mouseup 1
    read -r start end <<<"$(probe_value selection caret "$main")"
    read -r x _ <<<"$(probe_value client place "$main" 1990)"
    ((end == 1990 && start < first_shown && x > before)) &&
        log "ok: the drag past the edge scrolled back (1990 from $before to $x) and selected $start to $end" ||
        fail "the drag past the edge scrolled and selected from 1990 back" \
            "a selection from before $first_shown (out of view) to 1990, character 1990 right of $before" \
            "$start $end at $x"

    # More lines than the text area shows: the wheel scrolls them, three a notch.
    local returns=() first
    for _ in {1..40}; do returns+=(Return); done
    keys "${returns[@]}"
    expect_eq "40 lines more" "length 2081" "$(probe_value length caret "$main" | sed 's/^/length /')"
    first=$(probe_value firstline caret "$main")
    ((first > 0)) || fail "the text area scrolled down to its last line" "a first shown line above 0" "$first"
    read -r x y width height <<<"$(probe_value screen control "$main" GromfPadTextView)"
    xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click 4
    expect_eq "a notch of the wheel up scrolls three lines up" "$((first - 3))" "$(probe_value firstline caret "$main")"
    xdotool click 5
    expect_eq "a notch down scrolls them back" "$first" "$(probe_value firstline caret "$main")"
    read -r before _ <<<"$(probe_value client place "$main" 0)"
    xdotool keydown shift click 5 keyup shift
    read -r x _ <<<"$(probe_value client place "$main" 0)"
    ((x < before)) && log "ok: Shift and the wheel scroll across ($before to $x)" ||
        fail "Shift and the wheel scroll across" "character 0 left of $before" "$x"
    expect_eq "the wheel leaves the vertical place alone with Shift" "$first" "$(probe_value firstline caret "$main")"

    # The scroll bar's up arrow, at the top of the bar along the right (16 pixels wide in Wine), a line.
    read -r x y width height <<<"$(probe_value screen control "$main" GromfPadTextView)"
    xdotool mousemove --sync $((x + width - 10)) $((y + 10)) click 1
    expect_eq "the scroll bar's up arrow scrolls a line up" "$((first - 1))" "$(probe_value firstline caret "$main")"

    # The thumb, which covers most of its track (three quarters of the lines are shown), dragged from the
    # track's middle to its top: as far as it goes, but not so far off the bar that it would spring back.
    xdotool mousemove --sync $((x + width - 10)) $((y + height / 2)) mousedown 1
    xdotool mousemove --sync $((x + width - 10)) $((y + height / 2 - 20)) \
        mousemove --sync $((x + width - 10)) $((y + 3))
    expect_eq "the thumb dragged to the top shows the first line" "0" "$(probe_value firstline caret "$main")"
    xdotool mouseup 1
    expect_eq "the thumb let go stays at the top" "0" "$(probe_value firstline caret "$main")"

    # The menu of the right button and of Shift+F10: Select All, then Copy, through their access keys.
    local returns_text
    returns_text=$(printf '\\r\\n%.0s' {1..40})
    xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click 3
    sleep 0.5
    keys a
    expect_eq "the right button's menu selects all" "selection 0 2081" \
        "$(probe_value selection caret "$main" | sed 's/^/selection /')"
    keys shift+F10
    sleep 0.5
    keys c
    expect_eq "Shift+F10's menu copies the selection" "\"${line}!$returns_text\"" "$(probe_value clipboard clipboard)"
    expect_eq "neither menu's keys reached the program" "length 2081" \
        "$(probe_value length caret "$main" | sed 's/^/length /')"
}

# Activating follows showing: waits (up to five seconds) for the focus to reach a control of that class.
wait_for_focus() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        [[ $(probe_value focus-class focus) == "\"$1\"" ]] && return 0
        sleep 0.1
    done
}

# What a screen reader reads (MSAA), asked from another process as screen readers ask: each window's client
# object with its children, and each child window's own object, against the designs, in their tab order.
case_accessible() {
    start_program
    wait_for_focus GromfPadTextView
    local tree box
    box=$(probe_value box control "$main" GromfPadTextView)
    tree=$(probe accessible "$main")
    expect_eq "main window: its client area" 'client client "GromfPad" state focusable box 0 0 561 424 children 1' \
        "$(grep '^client' <<<"$tree")"
    local text_area="text \"Text\" value \"\" state focused+readonly+focusable box $box"
    expect_eq "main window: the text area, named and empty, its one child" "child 1 $text_area" \
        "$(grep '^child' <<<"$tree")"
    expect_eq "main window: the text area's own window says the same" "window GromfPadTextView $text_area" \
        "$(grep '^window' <<<"$tree")"

    type_text qwertzu
    keys Return
    type_text q
    expect_text "text after real keys" 'gromf! \r\ng'
    tree=$(probe accessible "$main")
    text_area="text \"Text\" value \"gromf! \\r\\ng\" state focused+readonly+focusable box $box"
    expect_eq "the text area's value is its text" "child 1 $text_area" "$(grep '^child' <<<"$tree")"
    expect_eq "the text area's window says the same" "window GromfPadTextView $text_area" "$(grep '^window' <<<"$tree")"

    # Boxes in client pixels: the design's twips at 15 to the pixel. Line1 and the backdrop Image1 are
    # decoration, so they are not there at all.
    local button='pushbutton "OK" state focused+default+focusable action "Press" shortcut "Alt+O" box 504 168 81 25'
    local readonly='state readonly box'
    local licence="Free of charge and without any warranty. Not to be recompiled or altered in any way."
    local children=(
        "statictext \"written and designed by Ole Brummer of Humbug Crew\" $readonly 216 16 369 17"
        "$button"
        "statictext \"produced by the Humbug Crew\" $readonly 344 64 241 17"
        "statictext \"$licence\" $readonly 0 208 617 17"
        "statictext \"ole@example.org\" $readonly 448 32 137 17"
        "statictext \"gromf.example.org\" $readonly 448 80 137 17"
        "statictext \"gromf\" $readonly 56 16 153 33"
        "statictext \"PAD\" $readonly 88 29 73 25"
        "graphic \"GromfPad icon: a hand writing with a yellow pencil on a notepad\" $readonly 16 16 32 32"
    )
    open_about
    wait_for_focus Button
    tree=$(probe accessible "$about")
    expect_eq "About: its client area" "client client \"$about\" state focusable box 0 0 612 223 children 9" \
        "$(grep '^client' <<<"$tree")"
    local i
    for i in "${!children[@]}"; do
        expect_eq "About: child $((i + 1)) in tab order" "child $((i + 1)) ${children[i]}" \
            "$(grep "^child $((i + 1)) " <<<"$tree")"
    done
    expect_eq "About: OK's own window says the same" "window Button $button" "$(grep '^window' <<<"$tree")"
    local label
    for label in "written and designed by Ole Brummer of Humbug Crew" "produced by the Humbug Crew" "$licence" \
        "ole@example.org" "gromf.example.org" "gromf" "PAD"; do
        expect_eq "About: \"$label\" read once" 1 "$(grep -cF "statictext \"$label\"" <<<"$tree")"
    done

    # A screen reader's user presses OK through its default action.
    expect_eq "OK's default action" "action-result 0x00000000" "$(probe accessible-action "$about" 2)"
    expect_eq "OK's default action closes About" 0 "$(probe_value count count "$about" 0 10000)"
    expect_eq "the program runs on with its main window" 1 "$(probe_value alive alive gromfpad.exe)"
}

# The objects the program answers screen readers with die with their window, even while a screen reader
# still holds on to them: its next question is told the object is gone. The testbed counts those alive.
case_accessible_lifetime() {
    [[ -f ${GROMFPAD_TESTBED:-} ]] || { log "no gromfpad-testbed.exe at '${GROMFPAD_TESTBED:-}'"; exit 1; }
    start_program "$GROMFPAD_TESTBED"
    start_probe_server
    ask accessible "$main"
    local before
    before=$(ask_value accessible objects)
    expect_eq "the main window's tree: its client area and its text area" 2 "$before"
    keys alt+f a
    expect_eq "File > About" 1 "$(ask_value count count "$about" 1 10000)"
    ask accessible-hold "$about"
    expect_eq "a screen reader holds About's client area and its nine children" "holding 10" "${answer[*]}"
    expect_eq "the count sees them" $((before + 10)) "$(ask_value accessible objects)"
    keys Return
    expect_eq "OK closes About" 0 "$(ask_value count count "$about" 0 10000)"
    expect_eq "none of About's objects outlives it" "$before" "$(ask_value accessible objects)"
    ask accessible-held
    local failed answered
    failed=$(printf '%s\n' "${answer[@]}" | grep -c ' failed ' || true)
    answered=$(printf '%s\n' "${answer[@]}" | grep -c ' answered$' || true)
    expect_eq "each held object tells its holder it is gone" "10 failed, 0 answered" \
        "$failed failed, $answered answered"
    expect_eq "the main window's objects stay" "$before" "$(ask_value accessible objects)"
}

# Waits (up to five seconds) for the main window's shown menu to be the one of that title (0 for File, none
# for no menu) and prints it.
shown_menu() {
    local tries shown
    for ((tries = 0; tries < 50; tries++)); do
        shown=$(probe_value popup menu "$main" | cut -d' ' -f1)
        shown=${shown:-none}
        [[ $shown == "$1" ]] && break
        sleep 0.1
    done
    printf '%s\n' "$shown"
}

# The File title's Click, raised as its menu opens (WM_INITMENUPOPUP), however it opens, once an opening.
# The program binds no handler to it: the testbed's main window counts it into its text area.
case_title_click() {
    [[ -f ${GROMFPAD_TESTBED:-} ]] || { log "no gromfpad-testbed.exe at '${GROMFPAD_TESTBED:-}'"; exit 1; }
    start_program "$GROMFPAD_TESTBED" --title-clicks
    wait_for_focus GromfPadTextView
    expect_text "no Click before a menu opens" ""
    keys alt+f
    expect_eq "Alt+F opens the File menu" 0 "$(shown_menu 0)"
    expect_text "Alt+F raised the title's Click" "mnuFile Click 1"
    keys Escape Escape
    expect_eq "Escape closes it" none "$(shown_menu none)"
    local x y w h
    read -r x y w h <<<"$(probe_value "title 0 \"&File\".* screen" menu "$main")"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
    expect_eq "a click on the title opens the File menu" 0 "$(shown_menu 0)"
    expect_text "the click raised it again" "mnuFile Click 2"
    xdotool click 1
    expect_eq "a second click on the title closes the menu" none "$(shown_menu none)"
    keys F10 Down
    expect_eq "F10 then Down opens the File menu" 0 "$(shown_menu 0)"
    expect_text "F10 then Down raised it a third time" "mnuFile Click 3"
    keys Escape Escape
    expect_eq "Escape closes it" none "$(shown_menu none)"
    expect_text "closing a menu raises none" "mnuFile Click 3"
}

# Not a test: the pictures of both windows for the documentation, cropped from the screen.
case_screenshots() {
    need_tools import convert
    local out=$1
    start_program
    type_text qwertzuiopasdfghjklyx
    keys Return
    type_text qwertzuiop
    expect_text "text to show" "gromf! gromf! gromf! \\r\\ngromf! gro"
    read -r x y w h <<<"$(probe_value outer window "$main")"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${w}x$h+$x+$y" +repage "$out/windows-main.png"
    open_about
    read -r x y w h <<<"$(probe_value outer window "$about")"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${w}x$h+$x+$y" +repage "$out/windows-about.png"
    log "wrote $out/windows-main.png and $out/windows-about.png"
}

what=${1:?usage: e2e.sh prefix|prefix-cleanup|CASE|screenshots DIR (see the top of this file)}
mkdir -p "$E2E_WORK"
case $what in
prefix)
    use_work_dir "$E2E_WORK/boot"
    boot_base_prefix
    ;;
prefix-cleanup)
    rm -rf "$base_prefix" "$E2E_WORK/boot"
    ;;
caret | resize | about | resources | dpi144 | dll-search | unwind | startfail | nodisplay | \
    aboutfail | keyfail | accessible | accessible-lifetime | view | title-click | screenshots)
    need_tools wine wineserver
    [[ $what != screenshots ]] || out=$(realpath "${2:?screenshots needs a folder to write to}")
    use_work_dir "$E2E_WORK/$what"
    trap cleanup EXIT
    use_prefix
    [[ $what == resources || $what == unwind || $what == nodisplay ]] || start_display
    "case_${what//-/_}" ${out:+"$out"}
    finish
    ;;
*)
    log "unknown case '$what'"
    exit 2
    ;;
esac
