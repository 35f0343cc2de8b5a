#!/usr/bin/env bash
# The Windows benchmarks once with tiny sizes and few keys: each figure comes out as one well-formed row
# and nothing else reaches stdout. What the figures say is not judged here; make bench-windows shows them.
#
# Needs GROMFPAD_WINDOWS_DIR (the cross-compiled build) and E2E_WORK in the environment.
set -euo pipefail
: "${GROMFPAD_WINDOWS_DIR:?folder with gromfpad.exe and gromfpad-bench.exe}"
: "${E2E_WORK:?folder for the prefix and logs of the benchmarks}"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
rm -rf "$E2E_WORK"
mkdir -p "$E2E_WORK"
status=0
GROMFPAD_BENCH_WORK=$E2E_WORK/run "$repo/bench/win32/run.sh" "$GROMFPAD_WINDOWS_DIR" --quick \
    >"$E2E_WORK/rows" || status=$?
((status == 77)) && exit 77
((status == 0)) || { echo "FAIL: run.sh --quick ended with $status" >&2; exit 1; }

number='[0-9]+(\.[0-9]+)?'
t=$'\t'
row="^row${t}windows${t}(key (median|p99) (lines|single line)${t}(0|100)|load (lines|single line)${t}100|start-up${t}-|memory after 200 keys${t}[0-9]+|size${t}-)${t}$number${t}($number|-)${t}(ms|bytes)\$"
failures=0
expect() {
    if [[ $2 == "$3" ]]; then echo "ok: $1" >&2; else echo "FAIL: $1: expected $2, got $3" >&2; failures=$((failures + 1)); fi
}
expect "every line on stdout is a result row" "" "$(grep -Ev "$row" "$E2E_WORK/rows" || true)"
figures=$(cut -f3,4 "$E2E_WORK/rows" | sort | tr '\t\n' ':,')
expect "one row for each figure and size" \
    "key median lines:0,key median lines:100,key median single line:0,key median single line:100,key p99 lines:0,key p99 lines:100,key p99 single line:0,key p99 single line:100,load lines:100,load single line:100,memory after 200 keys:202,size:-,start-up:-," \
    "$figures"
expect "the size row gives gromfpad.exe's size" "$(stat -c %s "$GROMFPAD_WINDOWS_DIR/gromfpad.exe")" \
    "$(awk -F'\t' '$3 == "size" { print $5 }' "$E2E_WORK/rows")"
((failures == 0)) || { echo "$failures check(s) failed; rows in $E2E_WORK/rows" >&2; exit 1; }
echo "all checks passed" >&2
