#!/usr/bin/env bash
# The program's layers, read from its includes: the letter cycle and the forms runtime know nothing of the
# program's windows or of any backend, the runtime's core knows nothing of its text view, a backend knows
# nothing of the program and reaches the core only through its platform interface, and the windows know no
# backend. Usage: layers.sh SOURCE_DIR
set -uo pipefail
cd "${1:?usage: $0 SOURCE_DIR}" || exit 2
failures=0

# forbid FOLDER_GLOB PATTERN WHY: no file in the folders includes a header that matches the pattern.
forbid() {
  local files=$1 pattern=$2 why=$3 found
  # shellcheck disable=SC2086 # the globs are meant to expand
  found=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" $files 2>/dev/null)
  if [[ -n $found ]]; then
    echo "FAIL: $why:"
    echo "$found"
    failures=$((failures + 1))
  fi
}

core='forms/core/*'
runtime="$core forms/text/*"
backends='forms/scripted/* forms/qt/* forms/win32/* forms/web/*'
forbid "cycle/*" 'forms/|ui/|Q|windows|emscripten' "the letter cycle includes more than the standard library"
forbid "$runtime" 'forms/(scripted|qt|win32|web)/|ui/|cycle/|app/|Q[A-Za-z]|windows\.h|emscripten' \
  "the forms runtime includes a backend or the program"
forbid "$core" 'forms/text/' "the forms core includes the text view"
forbid "$backends" 'ui/|cycle/|forms/core/Forms\.hpp' "a backend includes the program or the runtime's core"
forbid "ui/*" 'forms/(scripted|qt|win32|web)/|Q[A-Za-z]|windows\.h|emscripten' "the program's windows include a backend"
forbid "forms/scripted/* forms/qt/* forms/web/*" 'windows\.h|forms/win32/' "a backend other than Windows includes Windows"
forbid "forms/scripted/* forms/win32/* forms/web/*" 'Q[A-Za-z]|forms/qt/' "a backend other than Qt includes Qt"
forbid "forms/scripted/* forms/qt/* forms/win32/*" 'emscripten|forms/web/' \
  "a backend other than the page includes Emscripten"

((failures == 0)) && echo "ok: every include keeps to its layer"
exit $((failures > 0))
