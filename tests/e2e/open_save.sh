#!/usr/bin/env bash
# A game list goes through the window unchanged: opened with "Abrir jogo" in the file dialog by its full
# path, saved with "Gravar" under a new path; the saved file has the same bytes (CR LF line ends, an
# 8-bit note line kept as it was).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

CAPTION="Modulo de conferência de jogos para loteria de numeros"

# Window-relative places: the page area is at 4,155 and its bottom panel at page-relative y 479.
PAGE_X=4 PAGE_Y=155
TAB_GAMES=(170 141) # "Jogo a ser conferido"
ABRIR=($((PAGE_X + 5 + 37)) $((PAGE_Y + 479 + 4 + 12)))
GRAVAR=($((PAGE_X + 161 + 37)) $((PAGE_Y + 479 + 4 + 12)))

mkdir "$E2E_TMP/lists"
original=$E2E_TMP/lists/jogos.txt
copy=$E2E_TMP/lists/copia.txt
# "Bol\xE3o" is "Bolão" in the program's 8-bit character set.
printf '%s\r\n' "05 10 15 20 25 30" "01 02 03 04 05 06 07 08" "10 20 30 40 50 60" "#" \
    $'Bol\xE3o da fam\xEDlia' >"$original"

# Clicks BUTTON, types PATH into the file dialog that comes up and confirms it with Return.
choose_file() {
    local button=("$1" "$2") path=$3 dialog
    e2e_click "$window" "${button[@]}"
    dialog=$(e2e_wait_other_window "$window")
    e2e_log "file dialog $dialog \"$(xdotool getwindowname "$dialog")\""
    e2e_focus "$dialog"
    # The dialog starts with the focus in its file-name box.
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
    e2e_wait_window_gone "$dialog"
    e2e_focus "$window"
}

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"

e2e_click "$window" "${TAB_GAMES[@]}"
choose_file "${ABRIR[@]}" "$original"
choose_file "${GRAVAR[@]}" "$copy"

e2e_expect_same_bytes "$window" "$original" "$copy" "the saved game list differs from the opened one"
echo "PASS"
