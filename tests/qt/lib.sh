# Shared by the Linux program's shell tests, sourced: tools that must be there, a work folder and the
# processes a test started (app_pid, xev_pid, xvfb_pid, wm_pid, watch_pid, weston_pid), ended on exit,
# waiting for a condition, an Xvfb of the test's own, openbox on it, and the accessibility bus.
#
# A script that reads what a screen reader reads sets uses_bus=yes before sourcing this: it then runs again
# inside a D-Bus session of its own (dbus-run-session), which ends with it, and every program it starts
# reports to that session's accessibility bus.

source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
deps_hint="tools/deps.sh linux"

# The work folder holds the runtime folder of everything the test starts (sockets of its D-Bus session,
# its accessibility bus, its Wayland compositor), so that tests running side by side never meet.
if [[ -n ${GROMFPAD_TEST_WORK:-} ]]; then
  work=$GROMFPAD_TEST_WORK
else
  [[ ${uses_bus:-} == yes ]] && need_tools dbus-run-session dbus-daemon
  work=$(mktemp -d)
  mkdir -m 700 "$work/runtime"
fi
export XDG_RUNTIME_DIR=$work/runtime
if [[ ${uses_bus:-} == yes && -z ${GROMFPAD_TEST_WORK:-} ]]; then
  GROMFPAD_TEST_WORK=$work dbus-run-session -- "$0" "$@"
  code=$?
  rm -rf "$work"
  exit "$code"
fi

app_pid=
xev_pid=
xvfb_pid=
wm_pid=
watch_pid=
weston_pid=
cleanup() {
  local pid
  for pid in "$app_pid" "$watch_pid" "$xev_pid" "$wm_pid" "$weston_pid" "$xvfb_pid"; do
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

# openbox on the test's display, with its own default settings (none of the user's), once it manages
# windows; fails if it does not.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  mkdir -p "$work/openbox-config" "$work/openbox-cache"
  XDG_CONFIG_HOME=$work/openbox-config XDG_CACHE_HOME=$work/openbox-cache \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  until_ok 20 wm_running
}

# What a screen reader reads, through tests/qt/atspi.py with Debian's python3, which has pyatspi.
atspi_python=/usr/bin/python3
atspi_script=$(dirname "${BASH_SOURCE[0]}")/atspi.py
atspi() { "$atspi_python" "$atspi_script" "$@"; }
need_atspi() {
  need_tools dbus-run-session
  if ! "$atspi_python" -c 'import pyatspi' 2>/dev/null; then
    missing "$atspi_python cannot import pyatspi (python3-pyatspi and at-spi2-core are not installed;" \
      "tools/deps.sh linux installs them)"
  fi
}
# Starts the session's accessibility bus and its registry: Qt joins a bus that is there, it starts none.
start_accessibility() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  atspi bus
}
# registered PID: the program is on the accessibility bus, its windows readable.
registered() { atspi "$1" tree 1 >/dev/null 2>&1; }
# start_watch FILE: every program's text changes into FILE from now on (atspi.py watch), once it listens.
start_watch() {
  "$atspi_python" "$atspi_script" watch >"$1" 2>"$1.log" &
  watch_pid=$!
  until_ok 20 grep -qx ready "$1"
}

# ended PID: the process is gone, or a zombie waiting for its exit code to be collected.
ended() {
  local state
  state=$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)
  [[ -z $state || $state == Z ]]
}
