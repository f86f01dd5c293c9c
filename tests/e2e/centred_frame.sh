#!/usr/bin/env bash
# Under a window manager the main window opens centred on the screen with its frame (caption bar and
# borders), not by its client area alone, and keeps its client size.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
e2e_start_wm

CAPTION="Modulo de conferência de jogos para loteria de numeros"

e2e_start_program
window=$(e2e_wait_window "$CAPTION")

framed() { [[ -n $(e2e_frame_extents "$window") ]]; }
e2e_wait_until "the window manager to frame the window" framed
read -r left right top bottom <<<"$(e2e_frame_extents "$window")"
((top > 0)) || e2e_fail "the window manager gave the window no caption bar (extents $left $right $top $bottom)"
read -r screenW screenH <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"

# The window may be placed once more when its frame becomes known: wait for it to settle there.
centred() {
    read -r x y width height <<<"$(e2e_geometry "$window")"
    outerX=$((x - left)) outerY=$((y - top))
    outerW=$((width + left + right)) outerH=$((height + top + bottom))
    dx=$((2 * outerX + outerW - screenW)) dy=$((2 * outerY + outerH - screenH))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
if ! E2E_DEADLINE=5 e2e_wait_until_quiet centred; then
    e2e_fail "the frame ${outerW}x${outerH} at $outerX,$outerY is not centred on the ${screenW}x${screenH} screen"
fi
[[ $width -eq 939 && $height -eq 719 ]] || e2e_fail "client area is ${width} x ${height}, expected 939 x 719"
e2e_log "frame ${outerW}x${outerH} at $outerX,$outerY"

e2e_request_close "$window"
e2e_expect_clean_exit 5
echo "PASS"
