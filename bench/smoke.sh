#!/usr/bin/env bash
# A smoke run of `make bench`: every Linux benchmark with tiny sizes, and the report written from its
# rows. It checks only that each figure comes out well formed; what the figures are is for `make bench`.
set -euo pipefail
build=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../tests/missing.sh"
need_tools Xvfb python3

GROMFPAD_BENCH_MIN_TIME=0.001 "$repo/bench/run-linux.sh" "$build" 4 1 200 "0 100" 100 >"$work/rows"
python3 "$repo/bench/report.py" --out "$work/performance.md" --notes "$repo/bench/notes.md" "$work/rows" >/dev/null

fail() { echo "FAIL: $*"; cat "$work/rows"; exit 1; }
bad=$(awk -F'\t' 'NF != 7 || $1 != "row" || $5 !~ /^[0-9.e+-]+$/' "$work/rows")
[[ -z $bad ]] || fail "malformed rows: $bad"
for figure in "letter cycle string work" "key median lines" "key p99 single line" "memory after 200 keys" \
  "load lines"$'\t'100 "load single line"$'\t'100 "start-up" "size"; do
  grep -q $'\t'"$figure"$'\t' "$work/rows" || fail "no row for '$figure'"
done
grep -q "| linux | start-up |" "$work/performance.md" || fail "the report has no start-up line"
grep -q "| linux | load single line | 100 |" "$work/performance.md" || fail "the report has no load line"
echo "bench smoke: $(wc -l <"$work/rows") rows"
