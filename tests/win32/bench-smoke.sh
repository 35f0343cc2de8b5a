#!/usr/bin/env bash
# The Windows benchmarks once with tiny sizes, few keys and two rounds: each figure comes out as
# well-formed samples of every series in every round, taken in turn, and nothing else reaches stdout. What
# the figures say is not judged here; make bench-windows shows them.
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
    >"$E2E_WORK/out" || status=$?
((status == 77)) && exit 77
((status == 0)) || { echo "FAIL: run.sh --quick ended with $status" >&2; exit 1; }
out=$E2E_WORK/out

number='[0-9]+(\.[0-9]+)?'
t=$'\t'
keys="(type|Backspace) (lines|single line)${t}(0|100)${t}(ours|base|base2)${t}[01]${t}$number${t}ms"
loads="load (lines|single line)${t}100${t}(ours|base|base2)${t}[01]${t}$number${t}ms"
start_up="start-up${t}-${t}(ours|base|base2)${t}[01]${t}$number${t}ms"
memory="memory after 200 keys${t}202${t}ours${t}[01]${t}-?$number${t}B/char"
line="^(sample${t}windows${t}($keys|$loads|$start_up|$memory)|row${t}windows${t}size${t}-${t}[0-9]+${t}-${t}bytes)\$"
failures=0
expect() {
    if [[ $2 == "$3" ]]; then echo "ok: $1" >&2; else echo "FAIL: $1: expected $2, got $3" >&2; failures=$((failures + 1)); fi
}
expect "every line on stdout is a sample or the size row" "" "$(grep -Ev "$line" "$out" || true)"

# Every figure, size and series, each with samples in both rounds (the memory's rounds are its processes).
expected=
for figure in "type lines" "Backspace lines" "type single line" "Backspace single line"; do
    for size in 0 100; do
        for series in ours base base2; do expected+="$figure:$size:$series:0 1,"; done
    done
done
for figure in "load lines" "load single line"; do
    for series in ours base base2; do expected+="$figure:100:$series:0 1,"; done
done
for series in ours base base2; do expected+="start-up:-:$series:0 1,"; done
expected+="memory after 200 keys:202:ours:0 1,"
got=$(awk -F'\t' '$1 == "sample" { key = $3 ":" $4 ":" $5; if (!((key, $6) in seen)) { seen[key, $6] = 1; rounds[key] = rounds[key] (n[key]++ ? " " : "") $6 } }
    END { for (key in rounds) print key ":" rounds[key] }' "$out" | sort | tr '\n' ',')
expect "every figure, size and series in both rounds" "$(tr ',' '\n' <<<"$expected" | sed '/^$/d' | sort | tr '\n' ',')" "$got"

# Keys as typing and Backspace in turn: as many of each in every round of every case and series.
expect "as many typing keys as Backspaces in each round" "" "$(awk -F'\t' '$3 ~ /^(type|Backspace) / {
        shape = $3; sub(/^[^ ]* /, "", shape); count[shape ":" $4 ":" $5 ":" $6] += $3 ~ /^type/ ? 1 : -1 }
    END { for (key in count) if (count[key] != 0) print key }' "$out")"

# Rounds in turn: a section's rounds come one after the other (never back to an earlier one), and round r
# takes the series in turn from series r mod 3 on, for the keys' cases and for the start-ups alike.
expect "rounds in turn, each beginning one series further on" "" "$(awk -F'\t' '
    $1 != "sample" || $3 ~ /^memory/ { next }
    { section = $3 == "start-up" ? "start-up" : "keys"; case_ = $3; sub(/^(type|Backspace|load) /, "", case_)
      case_ = case_ ":" $4 }
    section in last && $6 < last[section] { print "round " $6 " after " last[section] " in " section }
    { last[section] = $6 }
    !((section, case_, $6, $5) in seen) { seen[section, case_, $6, $5] = 1
      split("ours base base2", order, " ")
      expected = order[($6 + turns[section, case_, $6]++) % 3 + 1]
      if ($5 != expected) print section " " case_ " round " $6 ": " $5 " where " expected " was due" }' "$out")"

expect "the size row gives gromfpad.exe's size" "$(stat -c %s "$GROMFPAD_WINDOWS_DIR/gromfpad.exe")" \
    "$(awk -F'\t' '$1 == "row" && $3 == "size" { print $5 }' "$out")"
((failures == 0)) || { echo "$failures check(s) failed; output in $out" >&2; exit 1; }
echo "all checks passed" >&2
