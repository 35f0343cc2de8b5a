#!/usr/bin/env bash
# The program's layers, read from its includes: the text holds nothing but the standard library, the letter
# cycle nothing but that and the text, the forms runtime knows nothing of the program's windows or of any
# backend, the runtime's core knows nothing of its text view, a backend knows nothing of the program and
# reaches the core only through its platform interface, and the windows know no backend; and no file of the
# runtime names the program. Usage: layers.sh SOURCE_DIR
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
forbid "text/*" 'cycle/|forms/|ui/|app/|Q|windows|emscripten' "the program's text includes more than the standard library"
forbid "cycle/*" 'forms/|ui/|app/|Q|windows|emscripten' "the letter cycle includes more than the standard library and the text"
forbid "$runtime" 'forms/(scripted|qt|win32|web)/|ui/|cycle/|app/|Q[A-Za-z]|windows\.h|emscripten' \
  "the forms runtime includes a backend or the program"
forbid "$core" 'forms/text/' "the forms core includes the text view"
forbid "$backends" 'ui/|cycle/|forms/core/Forms\.hpp' "a backend includes the program or the runtime's core"
forbid "ui/*" 'forms/(scripted|qt|win32|web)/|Q[A-Za-z]|windows\.h|emscripten' "the program's windows include a backend"
forbid "forms/scripted/* forms/qt/* forms/web/*" 'windows\.h|forms/win32/' "a backend other than Windows includes Windows"
forbid "forms/scripted/* forms/win32/* forms/web/*" 'Q[A-Za-z]|forms/qt/' "a backend other than Qt includes Qt"
forbid "forms/scripted/* forms/qt/* forms/win32/*" 'emscripten|forms/web/' \
  "a backend other than the page includes Emscripten"

# The runtime knows no program: nothing in forms/ names this one, neither its name nor the names of its
# windows, controls and menu items nor its pictures' files, all read from ui/ (a font is no name of the
# program's; the build's own target and
# option names, gromfpad_* and GROMFPAD_*, are the repository's, not the program's).
words=$(grep -ohE '\.name = u?"[^"]+"(, \.points)?|\{"[^"]+\.(png|jpg|ico)", ' ui/*.cpp | grep -v points |
  sed -E 's/^[^"]*"//; s/".*$//' | sort -u)
words=$(printf '%s\n' $words gromf | sort -u | paste -sd '|')
found=$(find forms -type f -print0 | xargs -0 sed -E 's/\b(gromfpad_[a-z0-9_]+|GROMFPAD_[A-Z0-9_]+)\b//g' 2>/dev/null |
  grep -ciE "$words")
if [[ -z $words || $found -ne 0 ]]; then
  echo "FAIL: the forms runtime names the program (${words:-no names found in ui/}):"
  while IFS= read -r -d '' file; do
    sed -E 's/\b(gromfpad_[a-z0-9_]+|GROMFPAD_[A-Z0-9_]+)\b//g' "$file" | grep -niE "$words" | sed "s|^|$file:|"
  done < <(find forms -type f -print0)
  failures=$((failures + 1))
fi

((failures == 0)) && echo "ok: every include keeps to its layer, and the runtime names no program"
exit $((failures > 0))
