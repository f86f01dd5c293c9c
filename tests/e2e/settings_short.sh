#!/usr/bin/env bash
# A settings file shorter than its record: the read error is shown in a message box before the main
# window is shown; once the box is confirmed with Return the main window comes up as usual.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

CAPTION="Modulo de conferência de jogos para loteria de numeros"

printf '0123456789' >"$E2E_WORK/quorvel.bin"
e2e_start_program

# The only viewable window, and it is not the main window.
box=
one_box_up() {
    local ids
    ids=$(e2e_viewable_windows)
    [[ $(wc -w <<<"$ids") -eq 1 ]] && box=$ids
}
e2e_wait_until "the message box" one_box_up
boxName=$(xdotool getwindowname "$box")
[[ $boxName != "$CAPTION" ]] || e2e_fail "the main window was shown before the message box"
e2e_log "message box $box \"$boxName\""

boxText=
box_says() {
    boxText=$(e2e_read_text "$box")
    [[ $boxText == *"Read beyond end of file"* ]]
}
end=$((SECONDS + E2E_DEADLINE))
until box_says; do
    ((SECONDS < end)) || e2e_fail "the message box does not read \"Read beyond end of file\" but: $boxText"
    sleep 0.2
done

main=$(e2e_windows_named "$CAPTION")
for id in $main; do
    ! e2e_is_viewable "$id" || e2e_fail "the main window is visible while the message box is up"
done

e2e_focus "$box"
e2e_key Return
e2e_wait_window_gone "$box"
window=$(e2e_wait_window "$CAPTION")

e2e_request_close "$window"
e2e_expect_clean_exit 5
[[ $(ls -A "$E2E_WORK") == quorvel.bin && $(cat "$E2E_WORK/quorvel.bin") == 0123456789 ]] ||
    e2e_fail "the folder changed: $(ls -lA "$E2E_WORK")"
echo "PASS"
