#!/usr/bin/env bash
# Runs the fuzz target from the committed seeds: tests/fuzz/run.sh [--fresh] FUZZER CORPUS [libFuzzer flags]
# New inputs go to CORPUS, never to the seeds; --fresh empties it first, so a run starts from the seeds alone.
# A divergence leaves its input in CORPUS/../artifacts/ and fails with exit code 1.
set -euo pipefail

fresh=false
if [[ ${1:-} == --fresh ]]; then
  fresh=true
  shift
fi
fuzzer=${1:?usage: run.sh [--fresh] FUZZER CORPUS [libFuzzer flags]}
corpus=${2:?usage: run.sh [--fresh] FUZZER CORPUS [libFuzzer flags]}
shift 2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
artifacts=$(dirname "$corpus")/artifacts

$fresh && rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
# libFuzzer's own failure code is 77, which CTest would read as a skip.
exec "$fuzzer" -error_exitcode=1 -timeout_exitcode=1 -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
