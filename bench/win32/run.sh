#!/usr/bin/env bash
# make bench-windows: every figure of the Windows program under Wine, printed as raw samples on stdout.
#
#   bench/win32/run.sh [BUILD_DIR] [--quick] [--only=keys|load|start-up|memory|size]
#
# BUILD_DIR holds gromfpad.exe, gromfpad-bench.exe and gromfpad-probe.exe (default build/windows).
# --quick measures tiny sizes with few keys and rounds, only to see every figure come out (the smoke test).
# --only measures the one section named (the load figure comes with the keys, whose rounds load each text
# afresh; --only=load takes those rounds without their keys).
# Each measurement is one line: sample, windows, figure, size, series (ours, base, base2), round, value,
# unit, separated by tabs; the binary's size, which does not vary, is one line: row, windows, size, -,
# the number of bytes, -, bytes. Progress goes to stderr. Runs in a Wine prefix and an Xvfb display of
# its own; other Wine and X users are left alone.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=build/windows
quick=
only=
for arg in "$@"; do
    case $arg in
    --quick) quick=1 ;;
    --only=keys | --only=load | --only=start-up | --only=memory | --only=size) only=${arg#--only=} ;;
    -*) echo "run.sh: unknown option $arg" >&2; exit 2 ;;
    *) build=$arg ;;
    esac
done
build=$(cd "$build" && pwd)
bench=$build/gromfpad-bench.exe
for file in gromfpad.exe gromfpad-bench.exe gromfpad-probe.exe; do
    [[ -f $build/$file ]] || { echo "run.sh: no $build/$file (make windows builds it)" >&2; exit 1; }
done

export GROMFPAD_EXE=$build/gromfpad.exe GROMFPAD_PROBE=$build/gromfpad-probe.exe
E2E_WORK=${GROMFPAD_BENCH_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/gromfpad-bench.XXXXXX")}
export E2E_WORK
mkdir -p "$E2E_WORK"
trap 'rmdir "$E2E_WORK" 2>/dev/null || true' EXIT # until there is something in it to keep
source "$repo/tests/win32/lib.sh"

desktop=gromfbench
# Wide enough for the program's window and the baselines' beside it.
screen=1920x1080

# keys: lengths, keys per length, shape and series over all rounds, the baselines' keys on one line for
# each length, rounds, and the length whose loads are the load figure; load (--only=load): length, rounds.
if [[ -n $quick ]]; then
    key_args=("0,100" 4 "4,4" 2 100)
    load_args=(100 2)
    start_up_rounds=2
    memory_args=(200 2)
    limit=300
else
    # A key of the bare EDIT on one line costs about as much as the line is long under Wine: about 0.1 s
    # at 100 000 characters and 1 s at 1 000 000, against 10 to 20 ms on a short text; there the
    # baselines take fewer keys, in every round still. The whole run takes about 6 minutes.
    key_args=("0,10000,100000,1000000" 400 "400,400,160,64" 8 1000000)
    load_args=(1000000 8)
    start_up_rounds=8
    # One process takes about 20 s to type 100 000 keys into.
    memory_args=(100000 3)
    limit=3600
fi

need_tools wine wineboot wineserver timeout
use_work_dir "$E2E_WORK/run"
finished=
# The prefix, the display and Wine's processes go in any case; the logs stay when something failed.
end() {
    cleanup
    if [[ -n $finished ]]; then rm -rf "$E2E_WORK"; else log "logs in $E2E_WORK"; fi
}
trap end EXIT

log "machine load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (other work on the machine makes the figures noisy)"
log "making a Wine prefix"
boot_base_prefix
use_prefix
start_display "${screen}x24"

# One run of gromfpad-bench.exe in the virtual desktop; its notes to stderr as they come, its samples to
# stdout once it has said it succeeded.
section() {
    local name=$1 samples=$work/$1.samples notes=$work/$1.notes
    shift
    : >"$samples"
    : >"$notes"
    (cd "$work" && exec timeout "$limit" wine explorer "/desktop=$desktop,$screen" "$(windows_path "$bench")" \
        "$(windows_path "$samples")" "$(windows_path "$notes")" "$name" "$@" </dev/null >>"$work/wine.log" 2>&1) &
    local runner=$!
    tail -n +1 -f --pid="$runner" "$notes" | grep --line-buffered -v '^status ' >&2 || true
    wait "$runner" || true
    if ! grep -qx 'status 0' "$notes"; then
        log "the $name benchmark failed (see above and $work/wine.log)"
        exit 1
    fi
    cat "$samples"
}
wanted() { [[ -z $only || $only == "$1" ]]; }

if wanted keys; then
    log "what a key costs, and a whole-text load of ${key_args[4]} characters: the program's text area" \
        "against two bare EDIT controls, in ${key_args[3]} rounds, each text loaded afresh into each emptied" \
        "text area every round"
    section keys "${key_args[@]}"
elif wanted load; then
    log "a whole-text load of ${load_args[0]} characters: the program's text area against WM_SETTEXT on" \
        "two bare EDITs, each emptied first, in ${load_args[1]} rounds"
    section load "${load_args[@]}"
fi
if wanted start-up; then
    log "start-up: gromfpad.exe against Wine's notepad twice, $start_up_rounds rounds, until ready for keys" \
        "(its window in front with the focus in its EDIT, the process idle)"
    section start-up "$(windows_path "$GROMFPAD_EXE")" "$start_up_rounds"
fi
if wanted memory; then
    log "memory: peak working set (VmHWM) of gromfpad.exe after ${memory_args[0]} keys against itself" \
        "idle, in ${memory_args[1]} processes one after the other"
    section memory "$(windows_path "$GROMFPAD_EXE")" "${memory_args[@]}"
fi
wanted size && printf 'row\twindows\tsize\t-\t%s\t-\tbytes\n' "$(stat -c %s "$GROMFPAD_EXE")"
log "machine load after: $(cut -d' ' -f1-3 /proc/loadavg)"
finished=1
