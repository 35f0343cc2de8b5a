#!/usr/bin/env bash
# A smoke run of `make bench`: every Linux benchmark with tiny sizes, and the report written from its
# samples. It checks only that each figure comes out well formed, every series in every round; what the
# figures are is for `make bench`.
set -euo pipefail
build=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../tests/missing.sh"
need_tools Xvfb python3

fail() { echo "FAIL: $*"; cat "$work/rows"; exit 1; }
"$repo/bench/run-linux.sh" "$build" --quick >"$work/rows"
python3 "$repo/bench/report.py" --out "$work/performance.md" --notes "$repo/bench/notes.md" "$work/rows" >/dev/null
[[ -s $work/performance.md ]] || fail "the report wrote nothing"

bad=$(awk -F'\t' '
  $1 == "sample" && NF == 8 && $2 == "linux" && $4 ~ /^([0-9]+|-)$/ && $5 ~ /^(ours|base|base2)$/ &&
    $6 ~ /^[0-9]+$/ && $7 ~ /^[0-9.e+-]+$/ && $8 ~ /^(ms|ns|B\/char)$/ { next }
  $1 == "row" && NF == 7 && $5 ~ /^[0-9.e+-]+$/ { next }
  { print }' "$work/rows")
[[ -z $bad ]] || fail "malformed lines: $bad"

# What --quick measures: two rounds, texts of 0 and 100 characters, a load of 100, two memory processes.
has() { grep -q "^sample"$'\t'"linux"$'\t'"$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t' "$work/rows"; }
for round in 0 1; do
  for series in ours base base2; do
    for size in 0 100; do
      for key in "type lines" "Backspace lines" "type single line" "Backspace single line"; do
        has "$key" "$size" "$series" "$round" || fail "no '$key' at $size for $series in round $round"
      done
    done
    for size in 0 10000 100000 1000000; do
      has "letter cycle string work" "$size" "$series" "$round" ||
        fail "no string work at $size for $series in round $round"
    done
    for load in "load lines" "load single line"; do
      has "$load" 100 "$series" "$round" || fail "no '$load' for $series in round $round"
    done
    has "start-up" - "$series" "$round" || fail "no start-up for $series in round $round"
  done
  grep -q "^sample"$'\t'"linux"$'\t'"memory after 200 keys"$'\t'"[0-9]*"$'\t'"ours"$'\t'"$round"$'\t'.*$'\t'"B/char$" \
    "$work/rows" || fail "no memory sample in round $round"
done
grep -q $'^row\tlinux\tsize\t-\t[0-9]*\t-\tbytes$' "$work/rows" || fail "no size row"
echo "bench smoke: $(grep -c '^sample' "$work/rows") samples, $(grep -c '^row' "$work/rows") rows"
