# Shared by the Linux program's shell tests, sourced: tools that must be there, a work folder and the
# processes a test started (app_pid, xev_pid, xvfb_pid), ended on exit, waiting for a condition, and an
# Xvfb of the test's own.

need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (tools/deps.sh linux installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
app_pid=
xev_pid=
xvfb_pid=
cleanup() {
  local pid
  for pid in "$app_pid" "$xev_pid" "$xvfb_pid"; do
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# until_ok SECONDS COMMAND...: retries the command every $poll seconds (0.1 unless set) until it
# succeeds or the time is up.
until_ok() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep "${poll:-0.1}"
  done
}

# An X server on a display number that Xvfb picks itself and tells once it is ready; fails if it is not.
start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  until_ok 20 test -s "$work/display" || return 1
  export DISPLAY=:$(head -n 1 "$work/display")
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
