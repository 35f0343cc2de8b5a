#!/usr/bin/env bash
# Runs every Linux benchmark of GromfPad and prints its result rows (tab-separated, "row" first) on
# stdout; progress goes to stderr.
# Usage: bench/run-linux.sh BUILD_DIR [keys per case] [start-up rounds] [memory keys] [text lengths]
#                            [load length]
set -euo pipefail

build=$1
keys=${2:-400}
rounds=${3:-7}
memory_keys=${4:-100000}
read -r -a lengths <<<"${5:-0 10000 100000 1000000}"
load_length=${6:-1000000}

log() { printf 'bench: %s\n' "$*" >&2; }
row() { local IFS=$'\t'; printf 'row\tlinux\t%s\n' "$*"; }

log "the letter cycle's string work against a plain copy"
"$build/bench/gromfpad_bench" --benchmark_format=csv ${GROMFPAD_BENCH_MIN_TIME:+--benchmark_min_time=$GROMFPAD_BENCH_MIN_TIME} 2>/dev/null |
  awk -F, '
    /^"letterCycleKey\// { split($1, a, "/"); n = a[2]; gsub(/"/, "", n); ours[n] = $3 }
    /^"plainCopy\// { split($1, a, "/"); n = a[2]; gsub(/"/, "", n); copy[n] = $3 }
    END { for (n in ours) printf "row\tlinux\tletter cycle string work\t%s\t%.4g\t%.4g\tns\n", n, ours[n], copy[n] }' |
  sort -t $'\t' -k4,4n

log "key cost, whole-text load and memory, offscreen"
"$build/bench/gromfpad_key_cost" "$keys" "$memory_keys" "$load_length" both "${lengths[@]}"

log "start-up under an X server of our own"
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { log "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
mkdir -m 700 "$work/runtime"
times=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:$(head -n 1 "$work/display") XDG_RUNTIME_DIR=$work/runtime \
  "$build/bench/gromfpad_start_time" "$rounds" "$build/app/qt/gromfpad" "$build/bench/gromfpad_minimal_pad")
row "start-up" - "$(sed -n 1p <<<"$times" | cut -f2)" "$(sed -n 2p <<<"$times" | cut -f2)" ms

row "size" - "$(stat -c %s "$build/app/qt/gromfpad")" - bytes
