#!/usr/bin/env bash
# Installs the Debian packages that building and testing GromfPad need, where they are missing.
# Usage: tools/deps.sh [linux|windows|fuzz|web|all]
set -euo pipefail

what=${1:-all}
linux=(cmake g++ make pkg-config python3 googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev qt6-base-dev libxcb1-dev xvfb xdotool xclip x11-utils xauth fonts-dejavu-core imagemagick)
# What a user's desktop has and the tests try the program with: a screen reader's bus, a window manager,
# Wayland; and the checks of what a software centre reads.
linux+=(at-spi2-core python3-pyatspi dbus dbus-x11 openbox weston qt6-wayland appstream desktop-file-utils lintian dpkg-dev)
windows=(cmake make g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xdotool x11-utils imagemagick)
# libFuzzer's, AddressSanitizer's and UBSan's runtimes: libclang-rt-14-dev, which clang only recommends.
fuzz=(cmake make clang-14 libclang-rt-14-dev)
# Emscripten, and Debian's Chromium, Firefox and WebKitGTK (its WebDriver and MiniBrowser) for the page's
# tests, the last two on Xvfb with real X clicks and the X clipboard; Node.js and npm come with the machine
# where they can, from Debian otherwise. DejaVu Sans is the page's font where Verdana is missing.
web=(cmake make python3 emscripten chromium firefox-esr webkit2gtk-driver xvfb xdotool xclip fonts-dejavu-core)
command -v node >/dev/null && command -v npm >/dev/null || web+=(nodejs npm)

case $what in
  linux) wanted=("${linux[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  fuzz) wanted=("${fuzz[@]}") ;;
  web) wanted=("${web[@]}") ;;
  all) wanted=("${linux[@]}" "${windows[@]}" "${fuzz[@]}" "${web[@]}") ;;
  *) echo "deps.sh: unknown set '$what' (linux, windows, fuzz, web or all)" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
# Waits for another install (a parallel make, the machine's own updates) instead of failing at once.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock[@]}" update -q
"${sudo[@]}" apt-get "${lock[@]}" install -y -q "${missing[@]}"
