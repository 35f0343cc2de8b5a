#!/usr/bin/env bash
# Runs Debian's lintian on the package that build-deb.sh made and fails on any error it reports.
# Usage: check-lintian.sh DEB_DIR
set -euo pipefail

dir=${1:?usage: check-lintian.sh DEB_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
need_tools lintian
debs=("$dir"/*.deb)
# The package is packaging.deb's; without it, that test has said why.
[[ -f ${debs[0]} ]] || missing "no .deb in $dir (packaging.deb makes it)"

# Every tag is shown with its explanation, down to the pedantic ones, but only errors fail: warnings are
# judgement calls that are weighed, not forbidden.
lintian --info --display-info --pedantic --fail-on error "${debs[@]}" || { echo "FAIL: lintian reports errors"; exit 1; }
echo "ok: lintian reports no error for ${debs[*]}"
