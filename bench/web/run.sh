#!/usr/bin/env bash
# Runs every benchmark of the browser program, its samples and rows on stdout and its progress on stderr.
# Samples (one key, one start-up) and rows (the sizes) are tab-separated, "sample" or "row" first, as
# bench/report.py reads them. Exit code 77: a tool is missing.
# Chromium's figures are the page's own; Firefox's and WebKit's keys come after, each engine skipped out loud
# when it is not installed.
# Keys per case are each series' keys at one length, over all rounds; a round gives each length and series its
# share, and the start-up its pages once each.
# Usage: bench/web/run.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR [keys per case] [rounds] [text lengths]
#          [Firefox's and WebKit's lengths in lines] [their lengths of one line]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
usage="usage: bench/web/run.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR [keys] [rounds] [lengths] [engine lengths in lines]"
usage+=" [engine lengths of one line]"
build=${1:?$usage}
page=${2:?$usage}
keys=${3:-208}
rounds=${4:-8}
lengths=${5:-0 10000 100000 1000000}
engine_lines=${6:-0 10000 100000}
engine_line=${7:-10000}

# Checked here too, because the page's runner says what is missing on stdout, where the rows go.
source "$repo/tests/missing.sh"
deps_hint="tools/deps.sh web" need_tools node npm chromium flock
for file in "$build/testbed/gromfpad.js" "$page/gromfpad.js" "$page/gromfpad.wasm"; do
  [[ -f $file ]] || { echo "bench/web/run.sh: no $file (make web builds it)" >&2; exit 1; }
done
log() { printf 'bench: %s\n' "$*" >&2; }
node_script() { "$repo/tests/web/run.sh" "$@"; }

log "the page's key cost against the browser's own textarea, real keys in headless Chromium, and on-screen keys"
node_script "$here/keys.mjs" chromium "$build/testbed" "$keys" "$rounds" "$lengths" "$lengths"

# The other engines' keys against their own textareas, each in a window on an Xvfb of its own.
for engine in firefox webkit; do
  log "the page's key cost against the textarea in $engine"
  # Its rows kept until it ends: on a missing tool the runner says so on stdout.
  status=0
  rows=$(GROMFPAD_ENGINE=$engine node_script "$here/keys.mjs" "$engine" "$build/testbed" "$keys" "$rounds" "$engine_lines" \
    "$engine_line") || status=$?
  if ((status == 77)); then
    log "SKIP: no figures from $engine: $rows"
  elif ((status != 0)); then
    exit "$status"
  else
    printf '%s\n' "$rows"
  fi
done

log "the shipped page's start-up against a bare page, twice"
node_script "$here/start-up.mjs" "$page" "$rounds"

log "the size of every script and wasm file the page serves"
node "$here/size.mjs" "$page"
