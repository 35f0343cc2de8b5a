#!/usr/bin/env bash
# Reads gromfpad.exe back with objdump and fails naming each hardening property it lacks, or its size.
# Usage: check-exe.sh GROMFPAD.EXE
set -euo pipefail

exe=${1:?usage: check-exe.sh GROMFPAD.EXE}
size_limit=262144 # 256 KB with the backdrop and the icon
objdump=i686-w64-mingw32-objdump
source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
need_tools "$objdump"
[[ -f $exe ]] || { echo "FAIL: no program at $exe"; exit 1; }

private=$($objdump -p "$exe")
sections=$($objdump -h "$exe")

failures=0
check() {
    local property=$1
    shift
    if "$@"; then
        echo "ok: $property"
    else
        echo "FAIL: expected $property"
        failures=$((failures + 1))
    fi
}

# The flags objdump lists under the DllCharacteristics line, one a line.
dll_flag() {
    awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }' <<<"$private" |
        grep -qx "$1"
}
# ASLR can only move the image if the relocations are there: a .reloc section, not stripped.
relocatable() {
    grep -qE '^ *[0-9]+ \.reloc ' <<<"$sections" &&
        grep -qE '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$private" &&
        ! grep -q 'relocations stripped' <<<"$private"
}
# objdump marks a section that is not writable READONLY, and an executable one CODE.
writable_code() {
    awk '/^ *[0-9]+ \./ { name = $2; next } name != "" { if (/CODE/ && !/READONLY/) print name; name = "" }' \
        <<<"$sections"
}
no_writable_code() {
    local found
    found=$(writable_code)
    [[ -z $found ]] || { echo "writable and executable: $found"; return 1; }
}
# The call that limits DLLs loaded later on to the system folder: imported from KERNEL32.
limits_dll_search() {
    awk '/DLL Name:/ { dll = toupper($3) } dll == "KERNEL32.DLL" && $3 == "SetDefaultDllDirectories"' \
        <<<"$private" | grep -q .
}
small_enough() {
    local size
    size=$(stat -c %s "$exe")
    echo "size: $size bytes (at most $size_limit)"
    ((size <= size_limit))
}

check "DYNAMIC_BASE set (ASLR, --dynamicbase)" dll_flag DYNAMIC_BASE
check "NX_COMPAT set (DEP, --nxcompat)" dll_flag NX_COMPAT
check "a .reloc section to move the image by (--enable-reloc-section)" relocatable
check "W^X: no section both writable and executable" no_writable_code
check "SetDefaultDllDirectories imported (DLLs from the system folder only)" limits_dll_search
check "at most 256 KB" small_enough

((failures == 0)) || { echo "$failures check(s) failed for $exe"; exit 1; }
