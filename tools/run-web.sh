#!/usr/bin/env bash
# Serves the browser program's folder on 127.0.0.1 and prints its address: tools/run-web.sh [FOLDER] [PORT]
set -euo pipefail

folder=${1:-build/web}
port=${2:-${GROMFPAD_WEB_PORT:-8080}}
[[ -f $folder/index.html && -f $folder/gromfpad.wasm ]] || {
  echo "run-web.sh: $folder holds no built page yet (make web builds it)" >&2
  exit 1
}
echo "GromfPad is at http://127.0.0.1:$port/ (open it in a browser; Ctrl+C stops the server)"
# The page keeps its build for offline starts: a visit after a rebuild still starts the kept one and fetches
# the new one, which every visit after it starts.
echo "After a rebuild, the first reload fetches the new build and the next one starts it (Shift+reload at once)"
# python3's server sends .wasm as application/wasm, which the browser needs to compile it as it loads.
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
