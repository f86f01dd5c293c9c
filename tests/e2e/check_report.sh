#!/usr/bin/env bash
# A whole checking run driven through the window: the drawn result marked on the number grid, a game
# list pasted into the editor, the target points, the comparison and the prize tiers typed in, then
# "Conferir". The report copied out of the result pane is compared with the expected one, in the number
# format of pt_BR.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
E2E_PROGRAM_ENV=(LANG=pt_BR.UTF-8)

CAPTION="Modulo de conferência de jogos para loteria de numeros"

# Window-relative places. The side column is at 712,128; the pages' area at 4,155.
SIDE_X=712 SIDE_Y=128
PAGE_X=4 PAGE_Y=155
TAB_GAMES=(170 141)  # "Jogo a ser conferido"
TAB_REPORT=(298 141) # "Conferência de jogos "
EDITOR=(300 300)
TARGET_POINTS=($((SIDE_X + 2 + 88 + 36)) $((SIDE_Y + 414 + 19 + 10)))
COMPARE_AT_LEAST=($((SIDE_X + 2 + 56)) $((SIDE_Y + 463 + 45))) # second item of the radio group
CONFERIR=($((PAGE_X + 5 + 37)) $((PAGE_Y + 479 + 4 + 12)))
REPORT_PANE=(300 200)

# Clicks number button K (1..100) of the grid (20 x 19 buttons, 10 to a row) at its centre.
click_number() {
    local k=$1
    e2e_click "$window" $((SIDE_X + 5 + 22 * ((k - 1) % 10) + 10)) $((SIDE_Y + 20 + 20 * ((k - 1) / 10) + 9))
}

# Fills one prize tier of the report page's tier panel (page-relative y 407), a points box of 19 x 21
# and a prize box of 91 x 21, by column and row of the panel.
fill_tier() {
    local column=$1 row=$2 points=$3 prize=$4
    local left=$((column == 1 ? 8 : 144)) y=$((PAGE_Y + 407 + (row == 1 ? 20 : 44) + 10))
    e2e_fill "$window" $((PAGE_X + left + 9)) "$y" "$points"
    e2e_fill "$window" $((PAGE_X + left + 23 + 45)) "$y" "$prize"
}

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"

for k in 5 10 15 20 25 30; do click_number "$k"; done

e2e_click "$window" "${TAB_GAMES[@]}"
e2e_clipboard_set $'05 10 15 20 25 30\n01 02 03 04 05 06\n10 20 30 40 50 60\n#\n'
# The editor starts with one empty line; the list replaces it.
e2e_click "$window" "${EDITOR[@]}"
e2e_key ctrl+a ctrl+v

e2e_fill "$window" "${TARGET_POINTS[@]}" 3
e2e_click "$window" "${COMPARE_AT_LEAST[@]}"

e2e_click "$window" "${TAB_REPORT[@]}"
fill_tier 1 1 06 1000,00
fill_tier 1 2 05 50,00
fill_tier 2 1 04 5,00
fill_tier 2 2 03 2,50

e2e_click "$window" "${CONFERIR[@]}"

cat >"$E2E_TMP/expected.txt" <<'REPORT'
MODULO DE CONFERÊNCIA DE JOGOS
Quorvel Software - www.quorvel.example

0001=> 05 10 15 20 25 30 - 06 pontos
0003=> 10 20 30 40 50 60 - 03 pontos

Total de cartelas: 2

Resumo de premiação:

Com 01 pontos: 0001 -            0,00
Com 03 pontos: 0001 -            2,50
Com 06 pontos: 0001 -        1.000,00

Total pago em premios: 1.002,50
REPORT

# The pane may still be filling: copy it out until it holds the whole report (its last line).
copy_report() {
    e2e_click "$window" "${REPORT_PANE[@]}"
    e2e_key ctrl+a ctrl+c
    e2e_clipboard_get | tr -d '\r' >"$E2E_TMP/report.txt"
    grep -q "^Total pago em premios" "$E2E_TMP/report.txt"
}
e2e_wait_until "the report in the result pane" copy_report
e2e_screenshot "$window" "$E2E_TMP/report.png"
if ! diff -u "$E2E_TMP/expected.txt" "$E2E_TMP/report.txt" >&2; then
    e2e_fail "the report differs from the expected one (above); window: $E2E_TMP/report.png"
fi
echo "PASS"
