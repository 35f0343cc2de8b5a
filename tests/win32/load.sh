#!/usr/bin/env bash
# Load and lifetime tests of the Windows program under Wine, with real keys from xdotool on the case's own
# Xvfb display and Wine prefix:
#
#   load.sh keys            5 000 keys as fast as xdotool sends them; the text must be what the rules make
#   load.sh long-lines      a real key into a text of 5 000 000 characters in lines lands within a second
#   load.sh long-line       the same for one line of 5 000 000 characters: the time is reported, not judged
#   load.sh about-rounds    500 rounds of File > About and OK: each About window as designed, and no memory,
#                           windows or GDI objects left behind
#
# Needs GROMFPAD_EXE, GROMFPAD_TESTBED, GROMFPAD_PROBE and E2E_WORK (the CTest registration sets them), and
# the prefix that e2e.sh prefix boots.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
source "$here/../load-model.sh"
: "${GROMFPAD_TESTBED:?path to gromfpad-testbed.exe}"

main=GromfPad
about="About GromfPad..."

now_ms() { date +%s%3N; }

# The probe's quoted, escaped text back to the characters themselves (the text holds no quotes).
unescaped() {
    local text=${1#\"}
    printf '%b' "${text%\"}"
}

case_keys() {
    local seed=${LOAD_SEED:-20260} count=5000 keys
    mapfile -t keys < <(key_sequence "$seed" "$count")
    model_text "${keys[@]}"
    printf '%s' "$model" >"$work/expected.txt"
    start_program
    start_probe_server
    expect_eq "the text area starts empty" '""' "$(ask_value text text "$main")"

    # --delay 0: xdotool sends each key as soon as the one before it is out, which Wine queues; nothing
    # slower is needed, as a longer delay only spreads the same keys out.
    xdotool windowfocus --sync "$desktop_window"
    local sent_at sent_ms
    sent_at=$(now_ms)
    xdotool key --delay 0 "${keys[@]}"
    sent_ms=$(($(now_ms) - sent_at))

    # Wine works through its queue at its own pace; the text is read until it is the model's or has stood
    # still for ten seconds (hundreds of keys' worth).
    local text= last= still_since expected
    expected="\"$(visible <"$work/expected.txt")\""
    still_since=$(now_ms)
    while :; do
        text=$(ask_value text text "$main")
        [[ $text == "$expected" ]] && break
        if [[ $text != "$last" ]]; then
            last=$text
            still_since=$(now_ms)
        elif (($(now_ms) - still_since > 10000)); then
            break
        fi
        sleep 0.5
    done
    local done_ms=$(($(now_ms) - sent_at))
    unescaped "$text" >"$work/got.txt"
    local backspaces returns
    backspaces=$(printf '%s\n' "${keys[@]}" | grep -cx BackSpace)
    returns=$(printf '%s\n' "${keys[@]}" | grep -cx Return)
    log "sent $count keys (seed $seed: $backspaces Backspace, $returns Enter) in $sent_ms ms with --delay 0;" \
        "the program had handled them $done_ms ms after the first, $((done_ms / count)) ms a key"
    if first_difference "$work/got.txt" "$work/expected.txt" >"$work/difference.txt"; then
        log "ok: all $count keys landed, none lost, doubled or reordered (${#model} characters, as the model says)"
    else
        fail "the text after $count keys" "the model's ${#model} characters" "another text"
        cat "$work/difference.txt" >&2
        log "  the model's character there was written by key ${model_by[$first_difference_at]:-?} of $count"
    fi
}

# One real key into a text the testbed has been fed, timed from xdotool to the probe seeing it, and on to
# the window having painted it.
long_text() {
    local kind=$1 length=5000000
    local started_at
    started_at=$(now_ms)
    start_program "$GROMFPAD_TESTBED" --feed "$kind" "$length"
    start_probe_server
    # The first answer comes once the feed is done and the window free again.
    ask tail "$main" 20
    local fed_ms=$(($(now_ms) - started_at))
    local before_length before_tail
    before_length=$(answer_value length)
    before_tail=$(answer_value tail)
    expect_eq "the fed text's length" "$length" "$before_length"
    log "the program started and took the $length characters ($kind) in $fed_ms ms"

    xdotool windowfocus --sync "$desktop_window"
    probe_send keywait "$main" 120000
    probe_line
    [[ $line == "ready $length" ]] || { fail "the probe is ready to time the key" "ready $length" "$line"; return; }
    local sent_at changed_at= shown_at=
    sent_at=$(now_ms)
    xdotool key q
    while probe_line && [[ $line != "done "* ]]; do
        case $line in
        changed*) changed_at=${line##* } ;;
        shown*) shown_at=${line##* } ;;
        esac
    done
    [[ -n $changed_at && -n $shown_at ]] || { fail "the key lands" "a new length within 120 s" "none"; return; }
    local changed_ms=$((changed_at - sent_at)) shown_ms=$((shown_at - sent_at))
    log "the key's letter was in the text $changed_ms ms after xdotool sent it, and painted after $shown_ms ms"

    # The last 19 characters stay, and the key appended the cycle's "g".
    local want_tail=${before_tail%\"}
    want_tail="\"${want_tail:2}g\""
    ask tail "$main" 20
    expect_eq "the text after the key" "length $((length + 1)) tail $want_tail" "${answer[*]}"
    if [[ $kind == lines ]]; then
        ((shown_ms <= 1000)) && log "ok: the key landed and was painted within a second ($shown_ms ms)" ||
            fail "a key into $length characters in lines lands within a second" "at most 1000 ms" "$shown_ms ms"
    fi
}

case_long_lines() { long_text lines; }
case_long_line() { long_text line; }

# The testbed's own count of its USER and GDI objects, as "windows N menus N icons N gdi N ...".
objects() {
    ask objects
    ((answer_code == 0)) || { log "the object count failed: ${answer[*]}"; exit 1; }
    printf '%s ' "${answer[@]}"
}

# figure NAME "NAME N NAME N ...": the N after that NAME.
figure() {
    local rest=" $2 "
    rest=${rest#* "$1" }
    [[ $rest == " $2 " ]] || printf '%s\n' "${rest%% *}"
}

# One round: File > About by its access keys, the About window checked as it comes up, then OK by Space or
# Enter (which only press the button that has the focus). Prints nothing when all is well.
about_round() {
    local round=$1 state
    xdotool key --delay 0 alt+f a
    state=$(ask_value count count "$about" 1 10000)
    [[ $state == 1 ]] || { echo "round $round: File > About gave $state About windows"; return; }
    # Showing and activating follow the window's creation; its focus is on OK once it is active.
    local tries
    for ((tries = 0; tries < 500; tries++)); do
        state=$(ask_value focus-text focus)
        [[ $state == '"&OK"' ]] && break
    done
    [[ $state == '"&OK"' ]] || { echo "round $round: the focus is on $state, not OK"; return; }
    state=$(ask_value client window "$about")
    [[ $state == "612 223" ]] || { echo "round $round: the About window's client area is $state"; return; }
    state=$(ask_value count count "$about")
    [[ $state == 1 ]] || { echo "round $round: $state About windows"; return; }
    if ((round % 2)); then xdotool key space; else xdotool key Return; fi
    state=$(ask_value count count "$about" 0 10000)
    [[ $state == 0 ]] || echo "round $round: OK left $state About windows"
}

case_about_rounds() {
    local rounds=500 warmup=10
    start_program "$GROMFPAD_TESTBED"
    start_probe_server
    local pid
    pid=$(unix_pid "$(basename "$GROMFPAD_TESTBED")")
    [[ -n $pid ]] || { log "no Linux process runs $(basename "$GROMFPAD_TESTBED")"; exit 1; }
    xdotool windowfocus --sync "$desktop_window"

    # The count sees what it should: an open About window adds itself and its OK button, and the fonts of
    # its labels.
    local closed opened
    closed=$(objects)
    xdotool key --delay 0 alt+f a
    expect_eq "File > About" 1 "$(ask_value count count "$about" 1 10000)"
    opened=$(objects)
    expect_eq "the count sees the About window and its OK button" \
        "$(($(figure windows "$closed") + 2))" "$(figure windows "$opened")"
    (($(figure gdi-font "$opened") > $(figure gdi-font "$closed"))) &&
        log "ok: the count sees the About window's fonts" ||
        fail "the count sees the About window's fonts" "more than $(figure gdi-font "$closed")" \
            "$(figure gdi-font "$opened")"
    keys Return
    expect_eq "OK closes the About window" 0 "$(ask_value count count "$about" 0 10000)"

    # Wine's GetGuiResources is a stub in some versions (0 for everything): then it says nothing, and only
    # the testbed's own count is judged.
    local gui gui_kinds=
    gui=$(ask memory "$(basename "$GROMFPAD_TESTBED")" && printf '%s ' "${answer[@]}")
    if [[ "$(figure gui-user "$gui") $(figure gui-gdi "$gui")" == "0 0" ]]; then
        log "GetGuiResources gives 0 USER and 0 GDI objects for a process with windows: it counts nothing" \
            "here, so the testbed's own count stands in"
    else
        gui_kinds="gui-user gui-gdi"
    fi

    local round failed= started_at
    started_at=$(now_ms)
    for ((round = 2; round <= rounds; round++)); do
        failed=$(about_round "$round")
        [[ -z $failed ]] || break
        if ((round == warmup)); then
            local rss_before memory_before objects_before
            rss_before=$(vm_rss "$pid")
            memory_before=$(ask memory "$(basename "$GROMFPAD_TESTBED")" && printf '%s ' "${answer[@]}")
            objects_before=$(objects)
        fi
    done
    if [[ -n $failed ]]; then
        fail "$rounds rounds of File > About and OK" "each About window as designed" "$failed"
        return
    fi
    log "ok: $rounds rounds of File > About and OK, each About window as designed"
    local took_ms=$(($(now_ms) - started_at)) rss_after memory_after objects_after
    log "the rounds took $took_ms ms, $((took_ms / rounds)) ms a round"
    rss_after=$(vm_rss "$pid")
    memory_after=$(ask memory "$(basename "$GROMFPAD_TESTBED")" && printf '%s ' "${answer[@]}")
    objects_after=$(objects)
    log "after round $warmup: VmRSS $rss_before KB; $memory_before; $objects_before"
    log "after round $rounds: VmRSS $rss_after KB; $memory_after; $objects_after"

    # A hidden About window left behind each round costs about 6 KB here (3 MB over these rounds); the
    # memory of a sound program moves by a few KB at most.
    local bound=1024
    ((rss_after - rss_before <= bound)) &&
        log "ok: VmRSS grew by $((rss_after - rss_before)) KB (at most $bound)" ||
        fail "VmRSS after $rounds rounds" "at most $bound KB over $rss_before KB" "$rss_after KB"
    local private_before private_after
    private_before=$(figure private "$memory_before")
    private_after=$(figure private "$memory_after")
    ((private_after - private_before <= bound)) &&
        log "ok: the private bytes Wine reports grew by $((private_after - private_before)) KB (at most $bound)" ||
        fail "Wine's private bytes after $rounds rounds" "at most $bound KB over $private_before KB" \
            "$private_after KB"
    local kind
    for kind in windows menus icons gdi $gui_kinds; do
        local source=$objects_before now=$objects_after
        [[ $kind == gui-* ]] && source=$memory_before now=$memory_after
        local before after
        before=$(figure "$kind" "$source")
        after=$(figure "$kind" "$now")
        ((after <= before)) && log "ok: no more $kind objects after the rounds ($before, then $after)" ||
            fail "$kind objects after $rounds rounds" "at most $before" "$after"
    done
    expect_eq "no key of the rounds reached the text" '""' "$(ask_value text text "$main")"
}

what=${1:?usage: load.sh keys|long-lines|long-line|about-rounds}
mkdir -p "$E2E_WORK"
case $what in
keys | long-lines | long-line | about-rounds)
    need_tools wine wineserver
    use_work_dir "$E2E_WORK/load-$what"
    trap cleanup EXIT
    use_prefix
    start_display
    "case_${what//-/_}"
    finish
    ;;
*)
    log "unknown case '$what'"
    exit 2
    ;;
esac
