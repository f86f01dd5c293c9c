#!/usr/bin/env bash
# A new user starts the program in an empty folder: the main window comes up with its caption, its client
# size and the banner picture, closes on the close request, and leaves no file behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

CAPTION="Modulo de conferência de jogos para loteria de numeros"

e2e_start_program
window=$(e2e_wait_window "$CAPTION")

read -r _ _ width height <<<"$(e2e_geometry "$window")"
[[ $width -eq 939 && $height -eq 719 ]] || e2e_fail "client area is ${width} x ${height}, expected 939 x 719"

# The banner is at x 2..937, y 43..123. A patch of the side column below the number grid is plain button
# face: the uniform reference for the banner's colour spread and mean.
banner=(2 43 936 81)
plain=(724 360 200 120)
shot=$E2E_TMP/window.png
banner_shows() {
    e2e_screenshot "$window" "$shot"
    bannerSpread=$(e2e_region_stddev "$shot" "${banner[@]}")
    plainSpread=$(e2e_region_stddev "$shot" "${plain[@]}")
    read -r br bg bb <<<"$(e2e_region_mean "$shot" "${banner[@]}")"
    read -r pr pg pb <<<"$(e2e_region_mean "$shot" "${plain[@]}")"
    distance=$(awk "BEGIN { print sqrt(($br-$pr)^2 + ($bg-$pg)^2 + ($bb-$pb)^2) }")
    e2e_compare "$bannerSpread > $plainSpread + 0.05 && $distance > 40"
}
banner_numbers() {
    echo "spread $bannerSpread (plain area $plainSpread), mean $br,$bg,$bb vs button face $pr,$pg,$pb"
}
end=$((SECONDS + E2E_DEADLINE))
until banner_shows; do
    ((SECONDS < end)) || e2e_fail "the banner region looks blank: $(banner_numbers); see $shot"
    sleep 0.2
done
e2e_log "banner $(banner_numbers)"

e2e_request_close "$window"
e2e_expect_clean_exit 5

left=$(ls -A "$E2E_WORK")
[[ -z $left ]] || e2e_fail "the program left files in its folder: $left"
echo "PASS"
