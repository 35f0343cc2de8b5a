#!/usr/bin/env bash
# A smoke run of the browser program's benchmarks, checking only that every figure comes out well formed:
# one sample for each figure, size, series and round, rounds taken in turn. Tiny sizes, two keys a series and
# round, two rounds; what the figures are is for `make bench`. Exit code 77: a tool is missing.
# Usage: bench/web/smoke.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR
set -euo pipefail
build=$1
page=$2
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$repo/tests/missing.sh"
need_tools python3

status=0
"$repo/bench/web/run.sh" "$build" "$page" 4 2 "0 1000" "0 1000" 1000 >"$work/out" 2>"$work/log" || status=$?
cat "$work/log" >&2
((status == 77)) && exit 77
((status == 0)) || { echo "FAIL: bench/web/run.sh ended with $status"; exit 1; }
python3 "$repo/bench/report.py" --out "$work/performance.md" --notes "$repo/bench/notes.md" "$work/out" \
  >/dev/null || { echo "FAIL: bench/report.py could not read the output"; exit 1; }

fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
number='[0-9]+(\.[0-9]+)?(e[+-]?[0-9]+)?'
t=$'\t'
key="(type|Backspace|on-screen insertText|on-screen 229 \\+ insertText) (lines|single line), to (layout|next frame)"
key+="${t}(0|1000)"
sample="sample${t}(web${t}($key|start-up${t}-)|web-(firefox|webkit)${t}(type|Backspace) [a-z ]+, to [a-z ]+${t}[0-9]+)"
sample+="${t}(ours|base|base2)${t}[01]${t}$number${t}ms"
size="row${t}web${t}size (plain|gzipped)${t}-${t}[0-9]+${t}-${t}bytes"
bad=$(grep -Ev "^($sample|$size)\$" "$work/out" || true)
[[ -z $bad ]] || fail "lines on stdout that are no well-formed sample or row: $bad"

# Each figure of a platform at each size: one or more samples of every series in every round.
found() { awk -F'\t' -v p="$1" '$1 == "sample" && $2 == p { print $3 ":" $4 ":" $5 ":" $6 }' "$work/out" | sort -u; }
every() { for series in ours base base2; do for round in 0 1; do echo "$1:$series:$round"; done; done; }
expected=$(
  for kind in type Backspace "on-screen insertText" "on-screen 229 + insertText"; do
    for shape in lines "single line"; do
      for endpoint in layout "next frame"; do
        for length in 0 1000; do every "$kind $shape, to $endpoint:$length"; done
      done
    done
  done
  every start-up:-
)
[[ $(found web) == "$(sort <<<"$expected")" ]] || fail "not every series in every round for each of Chromium's figures"
# Firefox and WebKit: the physical keys only, in lines at both lengths and on one line of 1000.
for engine in firefox webkit; do
  if grep -q "SKIP: no figures from $engine" "$work/log"; then
    echo "web bench smoke: $engine skipped, its tools are not all installed"
    continue
  fi
  expected=$(
    for kind in type Backspace; do
      for endpoint in layout "next frame"; do
        for length in 0 1000; do every "$kind lines, to $endpoint:$length"; done
        every "$kind single line, to $endpoint:1000"
      done
    done
  )
  [[ $(found "web-$engine") == "$(sort <<<"$expected")" ]] || fail "not every series in every round for $engine"
done
# In turn: a platform's rounds of keys, and of start-ups, come one after the other, and each figure's round R
# starts with series R mod 3.
order=$(awk -F'\t' '$1 == "sample" {
    family = $2 ($3 == "start-up" ? " start-up" : " keys")
    if ($6 < last[family]) print "round " $6 " of " family " after round " last[family]
    last[family] = $6
    split("ours base base2", series, " ")
    if (!(($2, $3, $4, $6) in first)) {
      first[$2, $3, $4, $6] = 1
      if ($5 != series[$6 % 3 + 1]) print $2 " " $3 " at " $4 ", round " $6 ": starts with " $5
    }
  }' "$work/out")
[[ -z $order ]] || fail "samples not taken in turn: $order"
# Every script and wasm file the page serves (its worker among them), whatever their names.
plain=$(find "$page" -maxdepth 1 -type f \( -name '*.js' -o -name '*.mjs' -o -name '*.wasm' \) -printf '%s\n' |
  awk '{ total += $1 } END { print total }')
[[ $(awk -F'\t' '$3 == "size plain" { print $5 }' "$work/out") == "$plain" ]] ||
  fail "the plain size is not every script and wasm file of the page together ($plain bytes)"
# The key benchmark's texts are held as typing leaves them, one byte a character (Chromium tells).
"$repo/tests/web/run.sh" "$repo/bench/web/string-kind.mjs" "$build/testbed" >"$work/kinds" ||
  { cat "$work/kinds"; echo "FAIL: a text the key benchmark prepares is not held as typed text is"; exit 1; }
echo "web bench smoke: $(grep -c '^sample' "$work/out") samples, $(grep -c '^row' "$work/out") rows"
