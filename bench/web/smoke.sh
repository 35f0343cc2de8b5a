#!/usr/bin/env bash
# A smoke run of the browser program's benchmarks, checking only that every figure comes out well formed.
# Tiny sizes, few keys, one start-up round, and the report written from the rows; what the figures are is
# for `make bench`. Exit code 77: a tool is missing.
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
"$repo/bench/web/run.sh" "$build" "$page" 5 1 "0 1000" "0 1000" 1000 >"$work/rows" 2>"$work/log" || status=$?
cat "$work/log" >&2
((status == 77)) && exit 77
((status == 0)) || { echo "FAIL: bench/web/run.sh ended with $status"; exit 1; }
python3 "$repo/bench/report.py" --out "$work/performance.md" --notes "$repo/bench/notes.md" "$work/rows" \
  >/dev/null

fail() { echo "FAIL: $*"; cat "$work/rows"; exit 1; }
number='[0-9]+(\.[0-9]+)?(e[+-]?[0-9]+)?'
t=$'\t'
key="key (median|p99) (lines|single line), to (layout|next frame)${t}(0|1000)${t}$number${t}$number${t}ms"
on_screen="on-screen (insertText|229 \\+ insertText) median (lines|single line), to (layout|next frame)${t}(0|1000)"
on_screen+="${t}$number${t}$number${t}ms"
start_up="start-up${t}-${t}$number${t}$number${t}ms"
size="size (plain|gzipped)${t}-${t}[0-9]+${t}-${t}bytes"
well_formed="^row${t}(web${t}($key|$on_screen|$start_up|$size)|web-(firefox|webkit)${t}$key)\$"
bad=$(grep -Ev "$well_formed" "$work/rows" || true)
[[ -z $bad ]] || fail "lines on stdout that are no well-formed row: $bad"

expected=$(
  for statistic in median p99; do
    for shape in lines "single line"; do
      for endpoint in layout "next frame"; do
        for length in 0 1000; do echo "key $statistic $shape, to $endpoint:$length"; done
      done
    done
  done
  for kind in insertText "229 + insertText"; do
    for shape in lines "single line"; do
      for endpoint in layout "next frame"; do
        for length in 0 1000; do echo "on-screen $kind median $shape, to $endpoint:$length"; done
      done
    done
  done
  printf '%s\n' start-up:- "size plain:-" "size gzipped:-"
)
[[ $(awk -F'\t' '$2 == "web"' "$work/rows" | cut -f3,4 | tr '\t' ':' | sort) == "$(sort <<<"$expected")" ]] ||
  fail "not one row for each of Chromium's figures and sizes"
# Firefox and WebKit: the physical keys only, in lines at both lengths and on one line of 1000.
for engine in firefox webkit; do
  if grep -q "SKIP: no figures from $engine" "$work/log"; then
    echo "web bench smoke: $engine skipped, its tools are not all installed"
    continue
  fi
  expected=$(
    for statistic in median p99; do
      for endpoint in layout "next frame"; do
        for length in 0 1000; do echo "key $statistic lines, to $endpoint:$length"; done
        echo "key $statistic single line, to $endpoint:1000"
      done
    done
  )
  found=$(awk -F'\t' -v p="web-$engine" '$2 == p' "$work/rows" | cut -f3,4 | tr '\t' ':' | sort)
  [[ $found == "$(sort <<<"$expected")" ]] || fail "not one row for each of $engine's figures"
  grep -q "| web-$engine | key median lines, to layout |" "$work/performance.md" ||
    fail "the report has no $engine line"
done
plain=$(($(stat -c %s "$page/gromfpad.wasm") + $(stat -c %s "$page/gromfpad.js")))
[[ $(awk -F'\t' '$3 == "size plain" { print $5 }' "$work/rows") == "$plain" ]] ||
  fail "the plain size is not gromfpad.wasm and gromfpad.js together ($plain bytes)"
grep -q "| web | start-up |" "$work/performance.md" || fail "the report has no web start-up line"
# The key benchmark's texts are held as typing leaves them, one byte a character (Chromium tells).
"$repo/tests/web/run.sh" "$repo/bench/web/string-kind.mjs" "$build/testbed" >"$work/kinds" ||
  { cat "$work/kinds"; echo "FAIL: a text the key benchmark prepares is not held as typed text is"; exit 1; }
echo "web bench smoke: $(wc -l <"$work/rows") rows"
