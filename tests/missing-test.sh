#!/usr/bin/env bash
# What a test does without a tool it needs: a partial tree skips it, make test and CI fail it, naming the tool.
# Usage: missing-test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failures=0

# expect NAME CODE PATTERN [VARIABLE=VALUE...]: a script needing a tool that no machine has ends with CODE
# and says PATTERN on stderr, in an environment with only those variables of ours set.
expect() {
  local name=$1 code=$2 pattern=$3 err got
  shift 3
  err=$(env -u GROMFPAD_NO_SKIP -u CI "$@" bash -c 'source "$1"; need_tools no-such-tool-anywhere; echo ran' _ \
    "$here/missing.sh" 2>&1 >/dev/null)
  got=$?
  if [[ $got -ne $code ]] || ! grep -q "$pattern" <<<"$err"; then
    echo "FAIL: $name: expected exit code $code and '$pattern', got $got and: $err"
    failures=$((failures + 1))
  fi
}

expect "a developer's partial tree skips" 77 "^SKIP: no-such-tool-anywhere is not installed"
expect "make test fails" 1 "^FAIL: no-such-tool-anywhere is not installed" GROMFPAD_NO_SKIP=1
expect "CI fails" 1 "^FAIL: no-such-tool-anywhere is not installed" CI=true
expect "CI=false is no CI" 77 "^SKIP: " CI=false

((failures == 0)) && echo "ok: a missing tool skips only outside make test and CI"
exit $((failures > 0))
