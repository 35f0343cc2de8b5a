# What the load tests of both programs expect: a seeded sequence of real keys, and the text that the letter
# cycle's rules make of it, worked out here on their own so that a fault in the program cannot hide in it.
# Sourced by tests/win32/load.sh and tests/qt/load.sh.

# key_sequence SEED COUNT: COUNT xdotool key names, one a line. Lower-case letters and digits (the same
# keycodes on every default keymap, so xdotool never remaps one), Return, and runs of BackSpace up to
# eight long, which often reach back across a line break and, now and then, past the start of the text.
key_sequence() {
    local state=$1 count=$2 made=0 roll run
    local typing=abcdefghijklmnopqrstuvwxyz0123456789
    next() { state=$(((state * 1103515245 + 12345) % 2147483648)); roll=$((state / 65536)); }
    while ((made < count)); do
        next
        if ((roll % 100 < 75)); then
            next
            printf '%s\n' "${typing:roll%${#typing}:1}"
            made=$((made + 1))
        elif ((roll % 100 < 85)); then
            printf 'Return\n'
            made=$((made + 1))
        else
            next
            for ((run = roll % 8 + 1; run > 0 && made < count; run--)); do
                printf 'BackSpace\n'
                made=$((made + 1))
            done
        fi
    done
}

# model_text KEY...: sets model to the text those keys make from an empty text and position 0, and
# model_by[i] to the number of the key (from 1) that last wrote character i, for telling where a fault began.
model_text() {
    local cycle='gromf! ' position=0 key number=0
    model=
    model_by=()
    for key in "$@"; do
        number=$((number + 1))
        case $key in
        Return)
            model_by[${#model}]=$number
            model_by[${#model} + 1]=$number
            model+=$'\r\n'
            position=0
            ;;
        BackSpace)
            [[ -z $model ]] && continue
            model=${model%?}
            position=$(((position + 6) % 7))
            ;;
        *)
            model_by[${#model}]=$number
            model+=${cycle:position:1}
            position=$(((position + 1) % 7))
            ;;
        esac
    done
}

# CR and LF made visible, for messages: stdin to stdout.
visible() { sed -z 's/\r/\\r/g; s/\n/\\n/g'; }

# first_difference GOT WANT: nothing when the two files are equal; otherwise, on stdout, where they first
# part, with 30 characters of context either side (the files hold one byte a character).
first_difference() {
    local got=$1 want=$2 report at
    report=$(cmp "$got" "$want" 2>&1) && return 0
    case $report in
    *differ:*) at=$(sed -n 's/.*differ: [a-z]* \([0-9]*\).*/\1/p' <<<"$report") && at=$((at - 1)) ;;
    *after*) at=$(sed -n 's/.*after [a-z]* \([0-9]*\).*/\1/p' <<<"$report") ;;
    *) at=0 ;; # one of them is empty
    esac
    local from=$((at > 30 ? at - 30 : 0))
    printf 'they part at character %d (counting from 0; %d characters got, %d expected); from character %d:\n' \
        "$at" "$(stat -c %s "$got")" "$(stat -c %s "$want")" "$from"
    printf '  got:      "%s"\n' "$(tail -c +"$((from + 1))" "$got" | head -c 61 | visible)"
    printf '  expected: "%s"\n' "$(tail -c +"$((from + 1))" "$want" | head -c 61 | visible)"
    first_difference_at=$at
    return 1
}
