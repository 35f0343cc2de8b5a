#!/usr/bin/env bash
# Load and lifetime tests of the Linux program, each on an Xvfb of its own, with real keys from xdotool:
#
#   load.sh keys GROMFPAD            5 000 keys as fast as xdotool sends them; the text must be what the
#                                    rules make of them
#   load.sh long-lines TESTBED       a real key into a text of 5 000 000 characters in lines lands within a
#                                    second
#   load.sh long-line TESTBED        the same for one line of 5 000 000 characters: the time is reported,
#                                    not judged
#   load.sh about-rounds GROMFPAD    500 rounds of File > About and OK: each About window as designed, and
#                                    the process's memory where it was after the first rounds
#
# TESTBED is gromfpad-testbed (Testbed.cpp): the program with a long text fed in and its text's changes
# reported on stdout.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../load-model.sh"
what=${1:?usage: load.sh keys|long-lines|long-line|about-rounds BINARY}
binary=${2:?usage: load.sh CASE BINARY}
source "$here/lib.sh"
need_tools Xvfb xdotool xclip
poll=0.005
failures=0

log() { printf '%s\n' "$*"; }
fail() {
    log "FAIL: $1: expected $2, got $3"
    failures=$((failures + 1))
}
expect_eq() { if [[ $2 == "$3" ]]; then log "ok: $1"; else fail "$1" "$2" "$3"; fi; }
give_up() {
    log "FAIL: $*"
    log "--- the program's stderr:"
    cat "$work/program.log" 2>/dev/null
    exit 1
}
now_ms() { date +%s%3N; }

start_display || give_up "Xvfb did not start: $(cat "$work/xvfb.log")"

# start ARGUMENT...: the program, its stdout in $work/reports; waits for its main window.
start() {
    "$binary" "$@" </dev/null >"$work/reports" 2>"$work/program.log" &
    app_pid=$!
    until_ok 60 has_windows '^GromfPad$' 1 || give_up "no window captioned GromfPad appeared"
    pad=$(windows '^GromfPad$')
}
windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
has_windows() { [[ $(windows "$1" | grep -c .) -eq $2 ]]; }
focus() { timeout 10 xdotool windowfocus --sync "$1"; }

# The program's text as other programs take it, each line break (CR LF or a lone CR) an LF: selected with
# the keyboard (which raises no key press) and read from the primary selection, into a file.
read_shown() {
    xdotool key ctrl+Home shift+ctrl+End
    timeout 30 xclip -o -selection primary >"$1" 2>/dev/null || : >"$1"
}

case_keys() {
    local seed=${LOAD_SEED:-20260} count=5000 keys
    mapfile -t keys < <(key_sequence "$seed" "$count")
    model_text "${keys[@]}"
    local lines=${model//$'\r\n'/$'\n'}
    printf '%s' "${lines//$'\r'/$'\n'}" >"$work/expected.txt"
    start
    focus "$pad" || give_up "the main window does not take the focus"

    # --delay 0: xdotool sends each key as soon as the one before it is out, and the X server queues them.
    local sent_at sent_ms
    sent_at=$(now_ms)
    xdotool key --delay 0 "${keys[@]}"
    sent_ms=$(($(now_ms) - sent_at))
    # The selection keys queue up behind the typed ones, so the first reading already comes after them;
    # the text is read again until it is the model's or has stood still for ten seconds.
    local still_since
    still_since=$(now_ms)
    : >"$work/last.txt"
    while :; do
        read_shown "$work/got.txt"
        cmp -s "$work/got.txt" "$work/expected.txt" && break
        if ! cmp -s "$work/got.txt" "$work/last.txt"; then
            cp "$work/got.txt" "$work/last.txt"
            still_since=$(now_ms)
        elif (($(now_ms) - still_since > 10000)); then
            break
        fi
        sleep 0.5
    done
    local done_ms=$(($(now_ms) - sent_at)) backspaces returns
    backspaces=$(printf '%s\n' "${keys[@]}" | grep -cx BackSpace)
    returns=$(printf '%s\n' "${keys[@]}" | grep -cx Return)
    log "sent $count keys (seed $seed: $backspaces Backspace, $returns Enter) in $sent_ms ms with --delay 0;" \
        "the text read back as the model's $done_ms ms after the first"
    if first_difference "$work/got.txt" "$work/expected.txt" >"$work/difference.txt"; then
        log "ok: all $count keys landed, none lost, doubled or reordered (${#model} characters, as the model says)"
    else
        fail "the text after $count keys" "the model's text" "another text"
        cat "$work/difference.txt"
    fi
}

# report_after LINE KIND: the first report of that kind after the first LINE lines, or nothing.
report_after() { tail -n +"$(($1 + 1))" "$work/reports" | grep -m1 "^$2 "; }
has_report_after() { [[ -n $(report_after "$1" "$2") ]]; }

long_text() {
    local kind=$1 length=5000000 started_at
    started_at=$(now_ms)
    start --feed "$kind" "$length"
    until_ok 120 has_report_after 0 shown || give_up "the fed text was never painted"
    local fed shown_at
    fed=$(report_after 0 text)
    shown_at=$(report_after 0 shown | cut -d' ' -f2)
    expect_eq "the fed text's length" "$length" "$(cut -d' ' -f2 <<<"$fed")"
    log "the program started and showed the $length characters ($kind) in $((shown_at - started_at)) ms"

    focus "$pad" || give_up "the main window does not take the focus"
    local before sent_at
    before=$(grep -c . "$work/reports")
    sent_at=$(now_ms)
    xdotool key q
    until_ok 120 has_report_after "$before" shown || give_up "the key did not land within two minutes"
    local changed
    changed=$(report_after "$before" text)
    shown_at=$(report_after "$before" shown | cut -d' ' -f2)
    local changed_ms=$(($(cut -d' ' -f3 <<<"$changed") - sent_at)) shown_ms=$((shown_at - sent_at))
    log "the key's letter was in the text $changed_ms ms after xdotool sent it, and painted after $shown_ms ms"

    # The last 19 characters stay, and the key appended the cycle's "g".
    local tail=${fed#* * * }
    tail=${tail%\"}
    expect_eq "the text after the key" "$((length + 1)) \"${tail:2}g\"" "$(cut -d' ' -f2,4- <<<"$changed")"
    if [[ $kind == lines ]]; then
        ((shown_ms <= 1000)) && log "ok: the key landed and was painted within a second ($shown_ms ms)" ||
            fail "a key into $length characters in lines lands within a second" "at most 1000 ms" "$shown_ms ms"
    fi
}

case_long_lines() { long_text lines; }
case_long_line() { long_text line; }

about='^About GromfPad\.\.\.$'

# One round: File > About by its access keys, the About window checked as it comes up, then OK by Space or
# Enter. Space presses only the button that has the focus. Prints nothing when all is well.
about_round() {
    local round=$1 found
    focus "$pad" || { echo "round $round: the main window does not take the focus"; return; }
    xdotool key --delay 0 alt+f a
    until_ok 10 has_windows "$about" 1 || { echo "round $round: File > About showed no About window"; return; }
    found=$(windows "$about")
    [[ $(grep -c . <<<"$found") -eq 1 ]] || { echo "round $round: $(grep -c . <<<"$found") About windows"; return; }
    local WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$found")"
    [[ "$WIDTH $HEIGHT" == "612 223" ]] || { echo "round $round: the About window is ${WIDTH}x$HEIGHT"; return; }
    focus "$found" || { echo "round $round: the About window does not take the focus"; return; }
    if ((round % 2)); then xdotool key space; else xdotool key Return; fi
    until_ok 10 has_windows "$about" 0 || { echo "round $round: OK left the About window open"; return; }
    has_windows '' 1 || echo "round $round: $(windows '' | grep -c .) windows shown after OK, not the main one alone"
}

case_about_rounds() {
    local rounds=500 warmup=10 round failed= started_at rss_before=
    start
    started_at=$(now_ms)
    for ((round = 1; round <= rounds; round++)); do
        failed=$(about_round "$round")
        [[ -z $failed ]] || break
        ((round == warmup)) && rss_before=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    done
    if [[ -n $failed ]]; then
        fail "$rounds rounds of File > About and OK" "each About window as designed" "$failed"
        return
    fi
    log "ok: $rounds rounds of File > About and OK, each About window as designed"
    local took_ms=$(($(now_ms) - started_at)) rss_after
    rss_after=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    log "the rounds took $took_ms ms, $((took_ms / rounds)) ms a round;" \
        "VmRSS $rss_before KB after round $warmup, $rss_after KB after round $rounds"
    # An About window left behind each round (hidden, not deleted) costs about 550 KB here; a sound program's
    # memory settles within a few hundred KB of where it was after the first rounds.
    local bound=2048
    ((rss_after - rss_before <= bound)) &&
        log "ok: VmRSS grew by $((rss_after - rss_before)) KB (at most $bound)" ||
        fail "VmRSS after $rounds rounds" "at most $bound KB over $rss_before KB" "$rss_after KB"
    read_shown "$work/got.txt"
    expect_eq "no key of the rounds reached the text" "" "$(cat "$work/got.txt")"
}

case $what in
keys | long-lines | long-line | about-rounds) "case_${what//-/_}" ;;
*) give_up "unknown case '$what'" ;;
esac
if ((failures > 0)); then
    log "$failures check(s) failed"
    log "--- the program's stderr:"
    cat "$work/program.log"
    exit 1
fi
log "all checks passed"
