# Helpers for the end-to-end tests of gromfpad.exe under Wine: a display, a prefix, the program, the probe,
# real keys and clicks through xdotool, and checks that fail with what was expected and what was got.
# Sourced by e2e.sh and load.sh; everything started here is ended by cleanup, by PID or by this prefix's wineserver.

: "${GROMFPAD_EXE:?path to gromfpad.exe}"
: "${GROMFPAD_PROBE:?path to gromfpad-probe.exe}"
: "${E2E_WORK:?folder for the prefixes and logs}"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
desktop=gromfe2e
base_prefix=$E2E_WORK/prefix-base
failures=0
xvfb_pid=
work=
probe_desktop=()
program_pid=

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32

log() { printf '%s\n' "$*" >&2; }

# A tool that is really missing: a skip in a partial tree, a failure under make test and in CI.
source "$repo/tests/missing.sh"
deps_hint="tools/deps.sh windows"
skip() { missing "$@"; }

# A home, runtime folder and prefix of this case's own, so that a fresh CI machine (root, no display,
# no stdin) works and parallel cases never meet.
use_work_dir() {
    work=$1
    rm -rf "$work"
    mkdir -p "$work/home" "$work/xdg"
    chmod 700 "$work/xdg"
    export HOME=$work/home XDG_RUNTIME_DIR=$work/xdg XDG_CONFIG_HOME=$work/home/.config
    export XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
}

# Creates the prefix that every case copies (wineboot takes a while; a copy takes a second).
boot_base_prefix() {
    need_tools wine wineboot wineserver
    rm -rf "$base_prefix"
    "$repo/tools/wine-prefix.sh" "$base_prefix" >"$E2E_WORK/wineboot.log" 2>&1 ||
        { log "making the Wine prefix failed:"; cat "$E2E_WORK/wineboot.log" >&2; exit 1; }
}

use_prefix() {
    [[ -f $base_prefix/system.reg ]] || { log "no base prefix in $base_prefix: the prefix fixture did not run"; exit 1; }
    cp -a "$base_prefix" "$work/prefix"
    export WINEPREFIX=$work/prefix
}

# An X server on a display number nobody uses: Xvfb picks it itself and tells us through a pipe.
# start_display [WIDTHxHEIGHTxDEPTH]
start_display() {
    need_tools Xvfb xdotool
    local fifo=$work/displayfd number= screen=${1:-1024x768x24}
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" </dev/null >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 number <"$fifo" || true
    [[ -n $number ]] || { log "Xvfb did not start:"; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$number
}

cleanup() {
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then wineserver -k 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    [[ -n $work && -d $work/prefix ]] && rm -rf "$work/prefix"
    return 0
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The probe inside this prefix and desktop; its "key value" lines on stdout.
probe() { wine "$GROMFPAD_PROBE" "${probe_desktop[@]}" "$@" 2>>"$work/probe.log" | tr -d '\r'; }

# The value of one key of a probe command's output.
probe_value() {
    local key=$1
    shift
    probe "$@" | sed -n "s/^$key //p" | head -n1
}

# One probe that stays for the whole case and answers on a pipe, for tests that ask thousands of questions:
# each fresh probe costs Wine's start-up, a few hundred milliseconds. Needs start_program first.
start_probe_server() {
    coproc probe_server { exec wine "$GROMFPAD_PROBE" "${probe_desktop[@]}" serve 2>>"$work/probe.log"; }
}

# probe_send COMMAND ARG...: hands the server one command.
probe_send() {
    local IFS=$'\t'
    printf '%s\n' "$*" >&"${probe_server[1]}"
}

# probe_line: the server's next line of output, in line; fails the case if none comes within two minutes.
probe_line() {
    IFS= read -r -t 120 line <&"${probe_server[0]}" || { log "the probe server did not answer"; exit 1; }
}

# ask COMMAND ARG...: the command's output lines in the array answer (its exit code in answer_code).
ask() {
    probe_send "$@"
    answer=()
    local line
    while probe_line; do
        if [[ $line == "done "* ]]; then
            answer_code=${line#done }
            return 0
        fi
        answer+=("$line")
    done
}

# answer_value KEY: the value of one key of the last answer.
answer_value() {
    local line
    for line in "${answer[@]}"; do
        [[ $line == "$1 "* ]] && { printf '%s\n' "${line#"$1 "}"; return 0; }
    done
    printf '\n'
}

# ask_value KEY COMMAND ARG...: the value of one key of the command's output.
ask_value() {
    local key=$1
    shift
    ask "$@"
    answer_value "$key"
}

# The Linux process that runs a Windows program of this case's prefix: its first argument is the program's
# path (its explorer names the program too, but further on).
unix_pid() {
    local exe=$1 proc
    for proc in /proc/[0-9]*; do
        [[ $(tr '\0' '\n' <"$proc/cmdline" 2>/dev/null | head -n1) == *"\\$exe" ]] || continue
        grep -qzx "WINEPREFIX=$WINEPREFIX" "$proc/environ" 2>/dev/null && { basename "$proc"; return 0; }
    done
    return 0
}

vm_rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# start_program [EXE [ARGUMENT...]]: gromfpad.exe unless told otherwise, in its own Wine desktop.
start_program() {
    local exe=${1:-$GROMFPAD_EXE}
    (($# > 0)) && shift
    probe_desktop=(--desktop "$desktop")
    (cd "$work" && exec wine explorer "/desktop=$desktop,1024x768" "$(windows_path "$exe")" "$@" \
        </dev/null >>"$work/wine.log" 2>&1) &
    expect_eq "the main window appears" 1 "$(probe_value count count GromfPad 1 20000)"
    find_desktop_window
}

# The program started by wine itself, in a virtual desktop that the prefix's registry names, so that its
# exit code comes back through wine (explorer /desktop=... does not pass it on): start_direct EXE [ARGS].
start_direct() {
    local exe=$1
    shift
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d "$desktop" /f >>"$work/wine.log" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$desktop" /t REG_SZ /d 1024x768 /f >>"$work/wine.log" 2>&1
    wineserver -w
    probe_desktop=(--desktop "$desktop")
    (cd "$work" && exec wine "$(windows_path "$exe")" "$@" </dev/null >>"$work/wine.log" 2>&1) &
    program_pid=$!
}

# The X window of the Wine desktop, once the program has shown something in it.
find_desktop_window() {
    desktop_window=$(xdotool search --sync --limit 1 --name "^$desktop - Wine desktop\$" 2>/dev/null | head -n1)
    [[ -n $desktop_window ]] || { log "no Wine desktop window on $DISPLAY"; exit 1; }
}

# Sets exit_code to that of the program start_direct started, once it has ended; "none" if it still runs
# after SECONDS. (Not in a subshell: only this shell can collect it.)
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    exit_code=none
    while kill -0 "$program_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || return 0
        sleep 0.1
    done
    exit_code=0
    wait "$program_pid" || exit_code=$?
    program_pid=
}

# Real key presses into the Wine desktop's X window. X hands each to the program's window under the pointer
# (Wine sends a key on to the focus of the thread whose window X gave it to, not to the foreground): over
# the bare desktop a key reaches explorer's own window, whose thread has no focus, and Wine drops it.
keys() {
    xdotool windowfocus --sync "$desktop_window" 2>/dev/null || xdotool windowfocus "$desktop_window"
    xdotool key --delay 60 "$@"
}

type_text() {
    xdotool windowfocus --sync "$desktop_window" 2>/dev/null || xdotool windowfocus "$desktop_window"
    xdotool type --delay 60 "$1"
}

fail() {
    log "FAIL: $1: expected $2, got $3"
    failures=$((failures + 1))
}

expect_eq() {
    if [[ $2 == "$3" ]]; then log "ok: $1"; else fail "$1" "$2" "$3"; fi
}

# Two "W H" sizes that agree within a pixel each way (rounding of twips at other DPIs).
expect_size_near() {
    local label=$1 want_w want_h got_w got_h
    read -r want_w want_h <<<"$2"
    read -r got_w got_h <<<"$3"
    if [[ -n $got_w && -n $got_h ]] && ((${got_w#-} >= 0 && want_w - got_w <= 1 && got_w - want_w <= 1 &&
        want_h - got_h <= 1 && got_h - want_h <= 1)); then
        log "ok: $label"
    else
        fail "$label" "$2 (±1)" "${3:-nothing}"
    fi
}

# The text area's text as the probe prints it, once it reads as expected or has had ten seconds to.
expect_text() {
    expect_eq "$1" "\"$2\"" "$(probe_value text text GromfPad "$2" 10000)"
}

finish() {
    if ((failures > 0)); then
        log "$failures check(s) failed; logs in $work"
        exit 1
    fi
    log "all checks passed"
}
