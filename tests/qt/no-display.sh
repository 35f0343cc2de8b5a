#!/usr/bin/env bash
# Start-up without a usable display: the program and tools/run-linux.sh each say so in one line on
# stderr and exit with 1, instead of Qt's abort. Usage: no-display.sh BINARY RUN_LINUX_SH
set -uo pipefail
binary=$1
runner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME PATTERN COMMAND...: exit code 1 and exactly one line on stderr that matches PATTERN.
expect() {
  local name=$1 pattern=$2
  shift 2
  timeout 30 "$@" </dev/null >"$work/out" 2>"$work/err"
  local code=$? lines
  lines=$(wc -l <"$work/err")
  if [[ $code -ne 1 || $lines -ne 1 ]] || ! grep -Eq "$pattern" "$work/err"; then
    echo "FAIL: $name: expected exit code 1 and one line matching '$pattern', got exit code $code and $lines lines:"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok: $name: $(cat "$work/err")"
  fi
}

nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
expect "program without a display" "^gromfpad: no display found" "${nodisplay[@]}" "$binary"
expect "run-linux.sh without a display" "no display found" "${nodisplay[@]}" "$runner" "$binary"

# A display number that no X server of this machine serves.
number=900
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
expect "program with a display that is not there" "^gromfpad: cannot connect to the display" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$number "$binary"

exit $((failures > 0))
