#!/usr/bin/env bash
# Validates what software centres read from the unpacked package: its AppStream metainfo, the desktop
# entry that metainfo launches, and an icon large enough for them to list the program.
# Usage: check-metadata.sh ROOT
set -euo pipefail

root=${1:?usage: check-metadata.sh ROOT}
# The package is packaging.deb's; without it, that test has said why.
source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
[[ -d $root ]] || missing "no unpacked package at $root (packaging.deb makes it)"
missing=()
for tool in appstreamcli desktop-file-validate; do
    command -v $tool >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) || missing "not installed: ${missing[*]}"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

shopt -s nullglob
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
desktops=("$root"/usr/share/applications/*.desktop)
((${#metainfos[@]} > 0)) || fail "the package has no metainfo in /usr/share/metainfo"
((${#desktops[@]} > 0)) || fail "the package has no desktop entry in /usr/share/applications"

# validate-tree checks each installed metainfo as validate does, and also that its file is named after its
# id and that its desktop-id launchable is installed. Its warnings fail too: they are things that software
# centres trip over, and none is expected.
if ((${#metainfos[@]} > 0)); then
    appstreamcli validate-tree --no-net --pedantic --explain "$root" || fail "appstreamcli validate-tree"
fi

for desktop in "${desktops[@]}"; do
    desktop-file-validate "$desktop" || fail "desktop-file-validate ${desktop#"$root"}"
    # Software centres list a program only with an icon of 64x64 or more; smaller ones are not scaled up.
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    found=
    for large in "$root"/usr/share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/"$icon".png \
        "$root"/usr/share/icons/hicolor/scalable/apps/"$icon".svg; do
        [[ -f $large ]] && found=${large#"$root"}
    done
    [[ -n $icon && -n $found ]] || fail "no icon '$icon' of 64x64 or more for ${desktop#"$root"}"
done

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "ok: ${metainfos[*]#"$root"} ${desktops[*]#"$root"}"
