#!/usr/bin/env bash
# The checking run on the largest game list as a user meets it, in a real window (its own Xvfb, with
# openbox when it is installed): the 150 MB list opened through "Abrir jogo", the numbers 01 to 15 clicked,
# "Maior >=" with 0 points, "Conferir", so that every line is listed. Prints the time from the click to the
# report on screen, the time from then until the program is idle (a second below 5 % of one core), and
# the program's peak memory. Not run by the tests.
#
# usage: bench/real_window_check.sh BUILD_DIR [lf|cr] [LIMIT_SECONDS]
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [lf|cr] [LIMIT_SECONDS]}")
kind=${2:-lf}
limit=${3:-120}
source "$(dirname "$0")/../tests/e2e/lib.sh"
E2E_DEADLINE=60
e2e_setup "$build/app/quorvel" "$build/tests/e2e/quorvel_e2e_close"
E2E_PROGRAM_ENV=(LANG=pt_BR.UTF-8)

if command -v openbox >/dev/null; then
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_OWNER_PIDS+=($!)
    sleep 1
fi

list=$E2E_TMP/jogos.txt
"$build/bench/write_game_list" "$list" "$kind"

CAPTION="Modulo de conferência de jogos para loteria de numeros"
SIDE_X=712 SIDE_Y=128
PAGE_X=4 PAGE_Y=155
TAB_GAMES=(170 141)
TARGET_POINTS=($((SIDE_X + 2 + 88 + 36)) $((SIDE_Y + 414 + 19 + 10)))
COMPARE_AT_LEAST=($((SIDE_X + 2 + 56)) $((SIDE_Y + 463 + 45)))
ABRIR=($((PAGE_X + 5 + 37)) $((PAGE_Y + 479 + 4 + 12)))
CONFERIR=($((PAGE_X + 83 + 37)) $((PAGE_Y + 479 + 4 + 12)))

click_number() {
    local k=$1
    e2e_click "$window" $((SIDE_X + 5 + 22 * ((k - 1) % 10) + 10)) $((SIDE_Y + 20 + 20 * ((k - 1) / 10) + 9))
}

# CPU time of the program in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PROGRAM_PID/stat"; }
now() { date +%s.%N; }
# The pages' area of the window as a picture checksum: it changes when the report tab is drawn.
page_sum() {
    local x y _
    read -r x y _ <<<"$(e2e_geometry "$window")"
    import -window root -crop "700x470+$((x + PAGE_X))+$((y + PAGE_Y))" "$E2E_TMP/page.png" 2>/dev/null
    md5sum <"$E2E_TMP/page.png"
}

e2e_start_program
window=$(e2e_wait_window "$CAPTION")
e2e_focus "$window"

e2e_click "$window" "${TAB_GAMES[@]}"
e2e_click "$window" "${ABRIR[@]}"
dialog=$(e2e_wait_other_window "$window")
e2e_focus "$dialog"
e2e_key ctrl+a
e2e_type "$list"
e2e_key Return
e2e_wait_window_gone "$dialog"
e2e_focus "$window"
sleep 2
for k in $(seq 1 15); do click_number "$k"; done
e2e_fill "$window" "${TARGET_POINTS[@]}" 0
e2e_click "$window" "${COMPARE_AT_LEAST[@]}"
sleep 1
before=$(page_sum)
cp "$E2E_TMP/page.png" "$E2E_TMP/page-before.png"; e2e_screenshot "$window" "$E2E_TMP/window-before.png"

clicked=$(now)
e2e_click "$window" "${CONFERIR[@]}"
until [[ $(page_sum) != "$before" ]]; do
    e2e_program_running || e2e_fail "the program ended"
    sleep 0.1
done
shown=$(now)
cp "$E2E_TMP/page.png" "$E2E_TMP/page-shown.png"

# Idle: the CPU time over the last second (four samples a quarter of a second apart) below 5 %.
hz=$(getconf CLK_TCK)
samples=($(cpu_ticks))
idle_after=
while true; do
    sleep 0.25
    samples+=($(cpu_ticks))
    n=${#samples[@]}
    elapsed=$(awk -v a="$(now)" -v b="$shown" 'BEGIN { print a - b }')
    if ((n > 4)) && awk -v d=$((samples[n - 1] - samples[n - 5])) -v hz="$hz" 'BEGIN { exit !(d / hz < 0.05) }'; then
        idle_after=$(awk -v e="$elapsed" 'BEGIN { printf "%.1f", e - 1 }')
        break
    fi
    if awk -v e="$elapsed" -v l="$limit" 'BEGIN { exit !(e > l) }'; then break; fi
done
peak=$(awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$E2E_PROGRAM_PID/status")
rss=$(awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$E2E_PROGRAM_PID/status")
report_s=$(awk -v a="$shown" -v b="$clicked" 'BEGIN { printf "%.1f", a - b }')
if [[ -n $idle_after ]]; then
    echo "case=real_window_all_listed_$kind report_s=$report_s idle_after_s=$idle_after peak_rss_mb=$peak rss_mb=$rss"
else
    echo "case=real_window_all_listed_$kind report_s=$report_s idle_after_s=>$limit peak_rss_mb=$peak rss_mb=$rss"
fi
