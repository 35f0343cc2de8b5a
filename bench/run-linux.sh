#!/usr/bin/env bash
# Runs every Linux benchmark of GromfPad and prints its raw samples on stdout, tab-separated, one a
# measurement ("sample", platform, figure, size, series, round, value, unit), and the binary's size as a
# result row; progress goes to stderr.
# Usage: bench/run-linux.sh BUILD_DIR [keys per case] [rounds] [memory keys] [text lengths] [load length]
#                            [memory processes]
#        bench/run-linux.sh BUILD_DIR --quick    (every figure, tiny: what the smoke test runs)
set -euo pipefail

build=$1
if [[ ${2:-} == --quick ]]; then
  set -- "$build" 4 2 200 "0 100" 100 2
  : "${GROMFPAD_BENCH_MIN_TIME:=0.001}"
fi
keys=${2:-400}
rounds=${3:-8}
memory_keys=${4:-1000000}
read -r -a lengths <<<"${5:-0 10000 100000 1000000}"
load_length=${6:-1000000}
memory_runs=${7:-5}
# A repetition of the string work is one round of it; 12 of them a round.
min_time=${GROMFPAD_BENCH_MIN_TIME:-0.1}

log() { printf 'bench: %s\n' "$*" >&2; }
row() { local IFS=$'\t'; printf 'row\tlinux\t%s\n' "$*"; }

log "the letter cycle's string work against a plain copy and the plain copy again, $rounds repetitions"
"$build/bench/gromfpad_bench" --benchmark_format=json --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$rounds" --benchmark_enable_random_interleaving=true 2>/dev/null |
  python3 -c '
import json, sys
series = {"letterCycleKey": "ours", "plainCopy": "base", "plainCopyAgain": "base2"}
for run in json.load(sys.stdin)["benchmarks"]:
    if run["run_type"] != "iteration":
        continue
    name, size = run["run_name"].split("/")
    assert run["time_unit"] == "ns", run["time_unit"]
    print("sample\tlinux\tletter cycle string work\t%s\t%s\t%d\t%.6g\tns"
          % (size, series[name], run["repetition_index"], run["real_time"]))'

log "keys, $keys a case and series in $rounds rounds, offscreen"
"$build/bench/gromfpad_key_cost" keys "$rounds" "$keys" both "${lengths[@]}"

log "whole-text load of $load_length characters, $rounds rounds, offscreen"
"$build/bench/gromfpad_key_cost" load "$rounds" "$load_length" both

# At a tenth of the longest text too: the first key's paint (the font's glyphs) is a fixed cost that weighs
# more a character the shorter the text.
for count in $((memory_keys / 10)) "$memory_keys"; do
  log "memory after $count keys, $memory_runs processes"
  for ((run = 0; run < memory_runs; ++run)); do
    "$build/bench/gromfpad_key_cost" memory "$run" "$count"
  done
done

log "start-up under an X server of our own, $rounds rounds"
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { log "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
mkdir -m 700 "$work/runtime"
# The minimal pad twice: its second series is the comparison of the baseline with itself.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:$(head -n 1 "$work/display") XDG_RUNTIME_DIR=$work/runtime \
  "$build/bench/gromfpad_start_time" "$rounds" ours="$build/app/qt/gromfpad" \
  base="$build/bench/gromfpad_minimal_pad" base2="$build/bench/gromfpad_minimal_pad" >"$work/start-up"
awk -F'\t' '{ printf "sample\tlinux\tstart-up\t-\t%s\t%s\t%s\tms\n", $1, $2, $3 }' "$work/start-up"

row "size" - "$(stat -c %s "$build/app/qt/gromfpad")" - bytes
