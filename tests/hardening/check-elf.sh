#!/usr/bin/env bash
# Reads the Linux program back with readelf and fails naming each hardening flag it was not built with.
# Usage: check-elf.sh BINARY
set -euo pipefail

binary=${1:?usage: check-elf.sh BINARY}
source "$(dirname "${BASH_SOURCE[0]}")/../missing.sh"
need_tools readelf
[[ -f $binary ]] || { echo "FAIL: no program at $binary"; exit 1; }

header=$(readelf -hW "$binary")
dynamic=$(readelf -dW "$binary")
segments=$(readelf -lW "$binary")
# The functions the program takes from shared libraries.
imports=$(readelf --dyn-syms -W "$binary" | awk '$7 == "UND" { print $8 }')

failures=0
check() {
    local flag=$1
    shift
    if "$@"; then
        echo "ok: $flag"
    else
        echo "FAIL: $flag is missing"
        failures=$((failures + 1))
    fi
}
has() { grep -qE "$2" <<<"$1"; }

pie() { has "$header" '^ *Type: +DYN' && has "$dynamic" '\(FLAGS_1\).*\bPIE\b'; }
bind_now() { has "$dynamic" '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b|\(BIND_NOW\)'; }
# The stack's segment must exist (without it the stack is executable) and be RW without E.
stack_not_executable() { [[ $(awk '$1 == "GNU_STACK" { print $(NF - 1) }' <<<"$segments") == RW ]]; }
# With _FORTIFY_SOURCE, calls whose buffer sizes the compiler knows go to the checking variants.
fortified() { has "$imports" '^__[a-z0-9_]+_chk@'; }

check "PIE (-fPIE -pie)" pie
check "RELRO (-z relro)" has "$segments" '^ *GNU_RELRO '
check "BIND_NOW for full RELRO (-z now)" bind_now
check "stack protector (-fstack-protector-strong)" has "$imports" '^__stack_chk_fail@'
check "fortified libc calls (-D_FORTIFY_SOURCE)" fortified
check "non-executable stack (-z noexecstack)" stack_not_executable

((failures == 0)) || { echo "$failures hardening flag(s) missing from $binary"; exit 1; }
