#!/usr/bin/env bash
# Runs every benchmark of the browser program, its result rows on stdout and its progress on stderr.
# Rows are tab-separated, "row" first, as bench/report.py reads them. Exit code 77: a tool is missing.
# Usage: bench/web/run.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR [keys per case] [start-up rounds] [text lengths]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:?usage: bench/web/run.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR [keys] [rounds] [lengths]}
page=${2:?usage: bench/web/run.sh EMSCRIPTEN_BUILD_DIR PAGE_DIR [keys] [rounds] [lengths]}
keys=${3:-400}
rounds=${4:-7}
read -r -a lengths <<<"${5:-0 10000 100000 1000000}"

# Checked here too, because the page's runner says what is missing on stdout, where the rows go.
for tool in node npm chromium flock; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/deps.sh web)" >&2; exit 77; }
done
for file in "$build/testbed/gromfpad.js" "$page/gromfpad.js" "$page/gromfpad.wasm"; do
  [[ -f $file ]] || { echo "bench/web/run.sh: no $file (make web builds it)" >&2; exit 1; }
done
log() { printf 'bench: %s\n' "$*" >&2; }
node_script() { "$repo/tests/web/run.sh" "$@"; }

log "the page's key cost against the browser's own textarea, real keys in headless Chromium, and on-screen keys"
node_script "$here/keys.mjs" chromium "$build/testbed" "$keys" "${lengths[*]}" "${lengths[*]}"

log "the shipped page's start-up against a bare page"
node_script "$here/start-up.mjs" "$page" "$rounds"

log "the size of the page's program"
node "$here/size.mjs" "$page"
