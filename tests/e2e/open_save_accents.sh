#!/usr/bin/env bash
# Accented folder and file names through the real dialogs under a window manager: "bolão.txt" in the
# folder "Área de trabalho" opened by its typed path, saved as "cópia" in the same folder (the dialog adds
# ".txt"), the copy byte for byte the same. The next "Abrir jogo" proposes that file in that folder: with
# the proposal confirmed as it stands, the list comes from there, not from a file of the same name in
# the current folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
e2e_keymap_accents
e2e_start_wm

CAPTION="Modulo de conferência de jogos para loteria de numeros"

# Window-relative places: the page area is at 4,155 and its bottom panel at page-relative y 479.
PAGE_X=4 PAGE_Y=155
TAB_GAMES=(170 141) # "Jogo a ser conferido"
EDITOR=(300 300)
ABRIR=($((PAGE_X + 5 + 37)) $((PAGE_Y + 479 + 4 + 12)))
GRAVAR=($((PAGE_X + 161 + 37)) $((PAGE_Y + 479 + 4 + 12)))

folder="$E2E_TMP/Área de trabalho"
mkdir "$folder"
original=$folder/bolão.txt
copy=$folder/cópia.txt
# "Bol\xE3o" is "Bolão" in the program's 8-bit character set.
printf '%s\r\n' "05 10 15 20 25 30" "01 02 03 04 05 06" "#" $'Bol\xE3o da fam\xEDlia' >"$original"
printf '%s\r\n' "99 98 97" "#" >"$E2E_WORK/bolão.txt" # same name in the current folder, another list

# Clicks BUTTON and waits for the file dialog, which starts with the focus in its file-name box.
open_dialog() {
    e2e_click "$window" "$1" "$2"
    dialog=$(e2e_wait_other_window "$window")
    e2e_log "file dialog $dialog \"$(xdotool getwindowname "$dialog")\""
    e2e_focus "$dialog"
}
confirm_dialog() {
    e2e_key Return
    e2e_wait_window_gone "$dialog"
    e2e_focus "$window"
}
# Types PATH into the file dialog that BUTTON brings up and confirms it.
choose_file() {
    open_dialog "$1" "$2"
    e2e_key ctrl+a
    e2e_type "$3"
    confirm_dialog
}
editor_text() {
    e2e_click "$window" "${EDITOR[@]}"
    e2e_key ctrl+a ctrl+c
    e2e_clipboard_get
}

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"
e2e_click "$window" "${TAB_GAMES[@]}"

choose_file "${ABRIR[@]}" "$original"
choose_file "${GRAVAR[@]}" "$folder/cópia"
e2e_expect_same_bytes "$window" "$original" "$copy" "the copy differs from the opened list"
[[ $(ls -A "$folder" | sort) == $'bolão.txt\ncópia.txt' ]] || e2e_fail "the folder holds: $(ls -A "$folder")"
e2e_log "saved as $copy"

# Empty the editor, then open what the dialog proposes.
e2e_click "$window" "${EDITOR[@]}"
e2e_key ctrl+a Delete
empty_editor() { [[ -z $(editor_text) ]]; }
e2e_wait_until "the editor to be empty" empty_editor

open_dialog "${ABRIR[@]}"
e2e_key ctrl+a ctrl+c
proposed=$(e2e_clipboard_get)
[[ $proposed == "bolão.txt" ]] || e2e_fail "the open dialog proposes \"$proposed\", not \"bolão.txt\""
confirm_dialog

expected=$'05 10 15 20 25 30\n01 02 03 04 05 06\n#\nBolão da família\n'
holds_list() { [[ "$(editor_text | tr -d '\r' && echo x)" == "${expected}x" ]]; }
if ! E2E_DEADLINE=10 e2e_wait_until_quiet holds_list; then
    e2e_screenshot "$window" "$E2E_TMP/window.png"
    e2e_fail "after confirming the proposal the editor holds \"$(editor_text)\"; window: $E2E_TMP/window.png"
fi

e2e_request_close "$window"
e2e_expect_clean_exit 5
echo "PASS"
