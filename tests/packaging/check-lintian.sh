#!/usr/bin/env bash
# Runs Debian's lintian on the package that build-deb.sh made and fails on any error it reports.
# Usage: check-lintian.sh DEB_DIR
set -euo pipefail

dir=${1:?usage: check-lintian.sh DEB_DIR}
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
debs=("$dir"/*.deb)
# The package is packaging.deb's; without it, that test has said why.
[[ -f ${debs[0]} ]] || { echo "SKIP: no .deb in $dir"; exit 77; }

# Every tag is shown with its explanation, down to the pedantic ones, but only errors fail: warnings are
# judgement calls that are weighed, not forbidden.
lintian --info --display-info --pedantic --fail-on error "${debs[@]}" || { echo "FAIL: lintian reports errors"; exit 1; }
echo "ok: lintian reports no error for ${debs[*]}"
