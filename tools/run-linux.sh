#!/usr/bin/env bash
# Runs the Linux build of GromfPad on the current display: tools/run-linux.sh BINARY
set -euo pipefail

binary=${1:?usage: tools/run-linux.sh BINARY}
if [[ -z ${QT_QPA_PLATFORM:-} && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run-linux.sh: no display found (set DISPLAY or WAYLAND_DISPLAY, or run it under xvfb-run)" >&2
  exit 1
fi
if [[ ! -x $binary ]]; then
  echo "run-linux.sh: $binary is not built yet (make linux)" >&2
  exit 1
fi
exec "$binary"
