#!/usr/bin/env bash
# Opens the Windows build of GromfPad under Wine on the current X desktop, in a Wine prefix of its own.
# Usage: tools/run-windows.sh [path/to/gromfpad.exe]
set -euo pipefail

exe=${1:-build/windows/gromfpad.exe}
if [[ -z ${DISPLAY:-} ]]; then
    echo "run-windows.sh: no X display (DISPLAY is not set): Wine needs one to open GromfPad's window" >&2
    exit 1
fi
[[ -f $exe ]] || { echo "run-windows.sh: $exe not found (make windows builds it)" >&2; exit 1; }
command -v wine >/dev/null || { echo "run-windows.sh: wine is not installed (tools/deps.sh windows)" >&2; exit 1; }

# Our own prefix, so that the user's Wine setup stays untouched; Mono and Gecko are never needed.
export WINEPREFIX=${GROMFPAD_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/gromfpad-wine}
export WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "run-windows.sh: creating the Wine prefix $WINEPREFIX (once, takes a few seconds)"
    "$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
fi
exec wine "$exe"
