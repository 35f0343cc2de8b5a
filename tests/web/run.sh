#!/usr/bin/env bash
# Runs a node script of the page's tests or benchmarks with Playwright, puppeteer-core, selenium-webdriver and
# axe-core at the versions that package-lock.json holds: tests/web/run.sh SCRIPT [ARGUMENTS...]. Exit code 77: a tool is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# GROMFPAD_ENGINE picks the browser of the tests (engines/index.mjs); Firefox and WebKit run on an Xvfb.
tools=(node npm flock)
case ${GROMFPAD_ENGINE:-chromium} in
  chromium) tools+=(chromium) ;;
  firefox) tools+=("${GROMFPAD_FIREFOX:-firefox-esr}" Xvfb xdotool xclip) ;;
  webkit) tools+=("${GROMFPAD_WEBKITWEBDRIVER:-WebKitWebDriver}" "${GROMFPAD_MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}" Xvfb xdotool xclip) ;;
esac
source "$here/../missing.sh"
deps_hint="tools/deps.sh web" need_tools "${tools[@]}"
# One install for every test that starts at once, and again only when the lock file changes.
(
  flock 9
  if [[ ! -f $here/node_modules/.installed || $here/package-lock.json -nt $here/node_modules/.installed ]]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
    touch "$here/node_modules/.installed"
  fi
) 9>"$here/.install.lock"
exec node "$@"
