#!/usr/bin/env bash
# The tab row under a window manager, driven by the keyboard and the mouse wheel: Left, Right, Home, End
# and the wheel move among the three shown tabs only. The page area always shows the page of the tab the
# row moved to, never the hidden printing page (whose web page would load when it became active).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
e2e_start_wm

CAPTION="Modulo de conferência de jogos para loteria de numeros"

# Window-relative places: the tab row at 0,128 (712 x 25), the page area at 4,155 (704 x 512).
TABS=("55 141" "170 141" "298 141") # "Mural de recados", "Jogo a ser conferido", "Conferência de jogos "
ROW=(0 128 712 25)
PAGE=(4 155 704 512)
PARK=(400 80) # over the banner, away from the tab row

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"

# Saves region X Y W H of the window into FILE.
grab() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    e2e_screenshot "$window" "$E2E_TMP/window.png"
    convert "$E2E_TMP/window.png" -crop "${w}x${h}+${x}+${y}" +repage "$file"
}
# Number of pixels that differ between two pictures.
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; }
same_picture() { [[ $(differing "$1" "$2") == 0 ]]; }

park_mouse() {
    local wx wy _
    read -r wx wy _ <<<"$(e2e_geometry "$window")"
    xdotool mousemove --sync $((wx + PARK[0])) $((wy + PARK[1]))
}

# Each page as a click on its tab shows it.
for i in 0 1 2; do
    # shellcheck disable=SC2086
    e2e_click "$window" ${TABS[i]}
    park_mouse
    sleep 0.3
    grab "$E2E_TMP/page$i.png" "${PAGE[@]}"
done
e2e_click "$window" ${TABS[0]}
park_mouse
sleep 0.3
same_page_0() { grab "$E2E_TMP/now.png" "${PAGE[@]}" && same_picture "$E2E_TMP/now.png" "$E2E_TMP/page0.png"; }
e2e_wait_until "the first page to show again" same_page_0
for i in 1 2; do
    ! same_picture "$E2E_TMP/page0.png" "$E2E_TMP/page$i.png" || e2e_fail "pages 0 and $i look alike"
done

# The keyboard focus goes round the window with Tab until it is on the tab row, which then draws the
# focus mark on its current tab.
grab "$E2E_TMP/row-unfocused.png" "${ROW[@]}"
focused=
for _ in $(seq 60); do
    e2e_key Tab
    sleep 0.15
    grab "$E2E_TMP/row.png" "${ROW[@]}"
    if ! same_picture "$E2E_TMP/row.png" "$E2E_TMP/row-unfocused.png"; then
        focused=1
        break
    fi
done
[[ -n $focused ]] || e2e_fail "the keyboard focus never reached the tab row"
e2e_log "the tab row has the focus"

wheel() {
    local wx wy _
    read -r wx wy _ <<<"$(e2e_geometry "$window")"
    # shellcheck disable=SC2086
    set -- ${TABS[1]}
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click "$([[ $direction == up ]] && echo 4 || echo 5)"
    park_mouse
}

# Action and the page shown afterwards.
steps=(
    "key Right 1" "key Right 2" "key Right 2" "key End 2" "key Home 0" "key End 2" "key Left 1"
    "key Home 0" "key Left 0" "key End 2"
    "wheel up 1" "wheel up 0" "wheel up 0" "wheel down 1" "wheel down 2" "wheel down 2" "wheel down 2"
)
for step in "${steps[@]}"; do
    read -r kind direction page <<<"$step"
    if [[ $kind == key ]]; then e2e_key "$direction"; else wheel; fi
    shows_page() { grab "$E2E_TMP/now.png" "${PAGE[@]}" && same_picture "$E2E_TMP/now.png" "$E2E_TMP/page$page.png"; }
    if ! E2E_DEADLINE=5 e2e_wait_until_quiet shows_page; then
        seen="none of the three shown pages (the printing page?)"
        for i in 0 1 2; do same_picture "$E2E_TMP/now.png" "$E2E_TMP/page$i.png" && seen="page $i"; done
        e2e_fail "after \"$kind $direction\" the page area shows $seen, expected page $page; see $E2E_TMP/now.png"
    fi
    # Stays there: a change that came late would show now.
    sleep 0.2
    shows_page || e2e_fail "after \"$kind $direction\" the page area moved on from page $page"
    e2e_log "$kind $direction: page $page"
done

e2e_request_close "$window"
e2e_expect_clean_exit 5
echo "PASS"
