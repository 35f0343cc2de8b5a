#!/usr/bin/env bash
# Builds the Debian package with CPack into OUT_DIR, away from make package's, and unpacks it to OUT_DIR/root.
# Usage: build-deb.sh CPACK CPACK_CONFIG OUT_DIR
set -euo pipefail

cpack=${1:?usage: build-deb.sh CPACK CPACK_CONFIG OUT_DIR}
config=${2:?usage: build-deb.sh CPACK CPACK_CONFIG OUT_DIR}
out=${3:?usage: build-deb.sh CPACK CPACK_CONFIG OUT_DIR}
# A package left from an earlier run must not stand in for one this run skipped or failed to make.
rm -rf "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
need_tools "$cpack" dpkg-deb
[[ -f $config ]] || { echo "FAIL: no CPack configuration at $config"; exit 1; }

mkdir -p "$out"
# -B puts the staging area in OUT_DIR too, apart from the one make package uses in the build tree.
if ! "$cpack" -G DEB --config "$config" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
debs=("$out"/*.deb)
[[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || { echo "FAIL: expected one .deb in $out, found: ${debs[*]}"; exit 1; }
dpkg-deb --info "${debs[0]}"
dpkg-deb --contents "${debs[0]}"
dpkg-deb --extract "${debs[0]}" "$out/root"
echo "ok: ${debs[0]}"
