#!/usr/bin/env bash
# Link launcher for mingw-w64 executables: lets --gc-sections drop unused functions together with their
# unwind tables, which GNU ld's PE link otherwise keeps, and with them every function they point to.
#
#   gc-unwind-link.sh LINK-COMMAND...   (CMake's <LANG>_LINKER_LAUNCHER puts it before the link command)
#
# Why: ld's default PE script says KEEP(*(.eh_frame*)). Each inline or template function sits in its own
# section .text$NAME with its unwind table in .eh_frame$NAME, and the kept table holds the function, so
# nothing with an unwind table is ever collected: a static libstdc++ brings whole string instantiations.
# How: link once with those tables left out of KEEP, which shows the functions that are really reached;
# link again keeping exactly their tables (.eh_frame$NAME only ever refers to .text$NAME, the object's
# exception tables and the personality routine); repeat until the kept functions stay the same. The
# object files' own .eh_frame, for their other functions, and crtend's terminator stay as they were,
# in input order, so the terminator still comes last.
set -euo pipefail

(($# > 0)) || { echo "gc-unwind-link.sh: no link command" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/gc-unwind-link.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The script ld would use for this very link, as --verbose prints it between two rows of '='.
"$@" -Wl,--verbose >"$work/verbose.txt"
sed -n '/^=\{40,\}$/,/^=\{40,\}$/p' "$work/verbose.txt" | sed '1d;$d' >"$work/default.x"
keep_line='KEEP(*(.eh_frame*))'
if [[ $(grep -cF "$keep_line" "$work/default.x") != 1 ]]; then
    echo "gc-unwind-link.sh: ld's script has no single $keep_line line to replace" >&2
    exit 1
fi

# The default script with its .eh_frame line replaced (the rest of the .eh_frame$ tables go unkept).
script_keeping() {
    awk -v keep="$1" -v line="$keep_line" '
        index($0, line) { print "    KEEP(*(.eh_frame" keep "))"; print "    *(.eh_frame$*)"; next }
        { print }' "$work/default.x"
}

# The .text$NAME sections that made it into the output (the map lists discarded ones before this part).
kept_functions() {
    sed -n '/^Linker script and memory map/,$p' "$1" | sed -n 's/^ \.text\$\([^ ]*\).*/\1/p' | sort -u
}

script_keeping "" >"$work/pass.x"
: >"$work/kept.txt"
for pass in 1 2 3 4 5 6; do
    "$@" -Wl,-T,"$work/pass.x" -Wl,-Map,"$work/pass.map"
    kept_functions "$work/pass.map" >"$work/now.txt"
    if ((pass > 1)) && cmp -s "$work/kept.txt" "$work/now.txt"; then
        exit 0 # every kept function's unwind table was kept in this pass
    fi
    mv "$work/now.txt" "$work/kept.txt"
    script_keeping "$(sed 's/^/ .eh_frame$/' "$work/kept.txt" | tr -d '\n')" >"$work/pass.x"
done
echo "gc-unwind-link.sh: the kept functions still changed after $pass links" >&2
exit 1
