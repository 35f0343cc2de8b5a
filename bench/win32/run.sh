#!/usr/bin/env bash
# make bench-windows: every figure of the Windows program under Wine, printed as result rows on stdout.
#
#   bench/win32/run.sh [BUILD_DIR] [--quick] [--only=keys|load|start-up|memory|size]
#
# BUILD_DIR holds gromfpad.exe, gromfpad-bench.exe and gromfpad-probe.exe (default build/windows).
# --quick measures tiny sizes with few keys and rounds, only to see every figure come out (the smoke test).
# --only measures the one section named.
# Each row: row, windows, figure, size, GromfPad, baseline, unit, separated by tabs. Progress goes to
# stderr. Runs in a Wine prefix and an Xvfb display of its own; other Wine and X users are left alone.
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
# Wide enough for the program's window and the baseline's side by side.
screen=1920x1080

if [[ -n $quick ]]; then
    key_args=("0,100" 4 4)
    load_args=(100 3 3)
    start_up_runs=1
    memory_keys=200
    limit=300
else
    key_args=("0,10000,100000,1000000" 400 200)
    # Under Wine an EDIT takes over a second to load a million characters, in lines or as one line: a few
    # rounds each, fewer for the one line.
    load_args=(1000000 5 3)
    start_up_runs=7
    memory_keys=100000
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

# One run of gromfpad-bench.exe in the virtual desktop; its notes to stderr as they come, its rows to
# stdout once it has said it succeeded.
section() {
    local name=$1 rows=$work/$1.rows notes=$work/$1.notes
    shift
    : >"$rows"
    : >"$notes"
    (cd "$work" && exec timeout "$limit" wine explorer "/desktop=$desktop,$screen" "$(windows_path "$bench")" \
        "$(windows_path "$rows")" "$(windows_path "$notes")" "$name" "$@" </dev/null >>"$work/wine.log" 2>&1) &
    local runner=$!
    tail -n +1 -f --pid="$runner" "$notes" | grep --line-buffered -v '^status ' >&2 || true
    wait "$runner" || true
    if ! grep -qx 'status 0' "$notes"; then
        log "the $name benchmark failed (see above and $work/wine.log)"
        exit 1
    fi
    cat "$rows"
}
wanted() { [[ -z $only || $only == "$1" ]]; }

if wanted keys; then
    log "what a key costs: the program's text area against the bare EDIT control"
    section keys "${key_args[@]}"
fi
if wanted load; then
    log "a whole-text load of ${load_args[0]} characters: the program's text area against WM_SETTEXT on" \
        "the bare EDIT, each emptied first"
    section load "${load_args[@]}"
fi
if wanted start-up; then
    log "start-up: gromfpad.exe against Wine's notepad, $start_up_runs runs each, until ready for keys" \
        "(its window in front with the focus in its EDIT, the process idle)"
    section start-up "$(windows_path "$GROMFPAD_EXE")" "$start_up_runs"
fi
if wanted memory; then
    log "memory: peak working set (VmHWM) of gromfpad.exe after $memory_keys keys against itself idle"
    section memory "$(windows_path "$GROMFPAD_EXE")" "$memory_keys"
fi
wanted size && printf 'row\twindows\tsize\t-\t%s\t-\tbytes\n' "$(stat -c %s "$GROMFPAD_EXE")"
log "machine load after: $(cut -d' ' -f1-3 /proc/loadavg)"
finished=1
