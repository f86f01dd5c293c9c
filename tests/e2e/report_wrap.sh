#!/usr/bin/env bash
# The report pane wraps a line only when it is wider than the pane: a report whose lines all fit shows
# each on one screen row, and a listed game of 50 numbers, wider than the pane, takes two rows. The rows
# are read off the screen: the row of "Total de cartelas:" counted from the first listed line, in units of
# the line pitch (half the distance from "Total" down to "Resumo", two rows below it). Zoomed in, a line
# that fitted wraps.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
E2E_PROGRAM_ENV=(LANG=pt_BR.UTF-8)

CAPTION="Modulo de conferência de jogos para loteria de numeros"
SIDE_X=712 SIDE_Y=128
PAGE_X=4 PAGE_Y=155
TAB_GAMES=(170 141)
EDITOR=(300 300)
TARGET_POINTS=($((SIDE_X + 2 + 88 + 36)) $((SIDE_Y + 414 + 19 + 10)))
COMPARE_AT_LEAST=($((SIDE_X + 2 + 56)) $((SIDE_Y + 463 + 45)))
CONFERIR=($((PAGE_X + 83 + 37)) $((PAGE_Y + 479 + 4 + 12)))
REPORT_PANE=(300 200)

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"
e2e_click "$window" $((SIDE_X + 5 + 22 * 4 + 10)) $((SIDE_Y + 20 + 9)) # number 05
e2e_fill "$window" "${TARGET_POINTS[@]}" 0
e2e_click "$window" "${COMPARE_AT_LEAST[@]}"

# Word tops (in pixels of the pane, enlarged three times) of the report as OCR reads it: "TOP WORD".
word_tops() {
    local shot=$E2E_TMP/pane.png x y _
    read -r x y _ <<<"$(e2e_geometry "$window")"
    import -window root -crop "690x400+$((x + PAGE_X))+$((y + PAGE_Y))" "$shot"
    convert "$shot" -colorspace Gray -resize 300% "$E2E_TMP/pane-ocr.png"
    OMP_THREAD_LIMIT=1 tesseract "$E2E_TMP/pane-ocr.png" - tsv 2>/dev/null |
        awk -F'\t' '$1 == 5 && $12 != "" { print $8, $12 }'
}

# Checks the list GAMES and prints the rows between the first listed line and "Total de cartelas:".
rows_to_total() {
    e2e_click "$window" "${TAB_GAMES[@]}"
    e2e_clipboard_set "$1"
    e2e_click "$window" "${EDITOR[@]}"
    e2e_key ctrl+a ctrl+v
    e2e_click "$window" "${CONFERIR[@]}"
    report_rows "$2"
}

# Prints the rows between the first listed line and "Total de cartelas:" of the report on screen.
report_rows() {
    local tops
    read_tops() {
        tops=$(word_tops)
        grep -q "cartelas" <<<"$tops"
    }
    e2e_wait_until "the report on screen" read_tops
    e2e_screenshot "$window" "$E2E_TMP/report-$1.png"
    awk -v name="$1" '
        $2 ~ /=>/ && first == "" { first = $1 }
        $2 == "Total" && total == "" { total = $1 }
        $2 == "Resumo" && summary == "" { summary = $1 }
        END {
            if (first == "" || total == "" || summary == "" || summary <= total) {
                print "FAIL: " name ": could not place the report lines" > "/dev/stderr"; exit 1
            }
            pitch = (summary - total) / 2
            rows = (total - first) / pitch
            printf "%.0f\n", rows
            printf "%s: line pitch %.1f px, %.2f rows from the first listed line to the total\n", name, pitch, rows > "/dev/stderr"
        }' <<<"$tops"
}

wide="10"
for k in $(seq 11 59); do wide+=" $k"; done

# 0001, 0002, an empty line, then the total: three rows when every line fits.
fit=$(rows_to_total $'05\n10\n#\n' fit) || e2e_fail "the report of short lines was not read (see report-fit.png)"
[[ $fit == 3 ]] || e2e_fail "lines that fit took $fit rows instead of 3 (report-fit.png)"
# The listed game of 50 numbers (168 characters) wraps onto a second row.
wrapped=$(rows_to_total "05"$'\n'"$wide"$'\n#\n' wide) ||
    e2e_fail "the report with a wide line was not read (see report-wide.png)"
[[ $wrapped == 4 ]] || e2e_fail "the wide line did not take two rows: $wrapped rows instead of 4 (report-wide.png)"

# A listed game of 25 numbers (93 characters) fits the pane; zoomed in with the control key and the
# wheel over the pane, it no longer does and wraps.
games25="01"
for k in $(seq 2 25); do games25+=" $(printf %02d "$k")"; done
fit25=$(rows_to_total "$games25"$'\n#\n' fit25) ||
    e2e_fail "the report of 25 numbers was not read (see report-fit25.png)"
[[ $fit25 == 2 ]] || e2e_fail "the line of 25 numbers took $fit25 rows instead of 2 (report-fit25.png)"
e2e_click "$window" "${REPORT_PANE[@]}"
xdotool keydown ctrl click 4 click 4 click 4 keyup ctrl
zoomed=$(report_rows zoomed) || e2e_fail "the zoomed report was not read (see report-zoomed.png)"
[[ $zoomed == 3 ]] || e2e_fail "zoomed in, the line of 25 numbers took $zoomed rows instead of 3 (report-zoomed.png)"
echo "PASS"
