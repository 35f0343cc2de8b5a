#!/usr/bin/env bash
# Runs a node script of the page's tests or benchmarks with Playwright and axe-core at the versions that
# package-lock.json holds: tests/web/run.sh SCRIPT [ARGUMENTS...]. Exit code 77: a tool is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in node npm chromium flock; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/deps.sh web)"; exit 77; }
done
# One install for every test that starts at once, and again only when the lock file changes.
(
  flock 9
  if [[ ! -f $here/node_modules/.installed || $here/package-lock.json -nt $here/node_modules/.installed ]]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
    touch "$here/node_modules/.installed"
  fi
) 9>"$here/.install.lock"
exec node "$@"
