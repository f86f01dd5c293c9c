# Shared harness of the real-window tests, sourced by each test script.
#
# Each test gets its own temporary folder, its own X server (Xvfb on a free display), its own clipboard
# owners and its own program process; all of them are stopped when the script exits. The program runs
# in $E2E_WORK, an empty folder, with a fresh HOME. On failure the program's output, the window list
# and a screenshot of the whole screen are printed or saved, and the temporary folder is kept.
#
# A script calls `e2e_setup "$@"` first with the arguments CTest passes: the program and the
# close-request helper. E2E_KEEP=1 keeps the temporary folder after a passing run too.

E2E_DEADLINE=${E2E_DEADLINE:-20}
E2E_PROGRAM_PID=
E2E_XVFB_PID=
E2E_WM_PID=
E2E_OWNER_PIDS=()

e2e_setup() {
    [[ $# -eq 2 ]] || { echo "usage: $0 PROGRAM CLOSE-HELPER" >&2; exit 2; }
    local tool
    for tool in Xvfb xdotool xclip xwininfo xprop xmodmap openbox import convert tesseract; do
        command -v "$tool" >/dev/null ||
            { echo "FAIL: $tool is not installed (build.sh installs what the tests use)" >&2; exit 1; }
    done
    E2E_PROGRAM=$(realpath "$1")
    E2E_CLOSE=$(realpath "$2")
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
    E2E_WORK=$E2E_TMP/work
    mkdir "$E2E_WORK" "$E2E_TMP/home" "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    trap e2e_cleanup EXIT

    # A new user's environment: nothing from the caller's desktop, session or locale leaks in, and
    # nothing scales the window away from its pixel layout.
    export HOME=$E2E_TMP/home
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_DIRS
    unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS XAUTHORITY
    unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    unset QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_IM_MODULE
    unset LC_ALL LC_NUMERIC LC_MONETARY LC_CTYPE LC_MESSAGES LANGUAGE
    export QT_QPA_PLATFORM=xcb
    export LANG=C.UTF-8

    e2e_start_xvfb
}

e2e_log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs CMD... every 0.1 s until it succeeds; fails the test naming WHAT after the deadline.
e2e_wait_until() {
    local what=$1
    shift
    local end=$((SECONDS + E2E_DEADLINE))
    until "$@"; do
        ((SECONDS < end)) || e2e_fail "timed out after ${E2E_DEADLINE}s waiting for $what"
        sleep 0.1
    done
}

# Like e2e_wait_until, but only returns the failure to the caller, which then reports what it found.
e2e_wait_until_quiet() {
    local end=$((SECONDS + E2E_DEADLINE))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# Succeeds when process PID listens on the abstract socket of display N, the one X clients try first.
# Servers started with -displayfd take no lock file, so two of them starting (or one stopping) at the same
# moment can both end up on N; only the abstract socket's owner gets our clients.
e2e_owns_display() {
    local pid=$1 n=$2 fd inodes=
    for fd in /proc/"$pid"/fd/*; do
        fd=$(readlink "$fd" 2>/dev/null) || continue
        [[ $fd =~ ^socket:\[([0-9]+)\]$ ]] && inodes+=" ${BASH_REMATCH[1]}"
    done
    # Fields of /proc/net/unix: Num RefCount Protocol Flags Type St Inode Path; 00010000 is a listener.
    awk -v name="@/tmp/.X11-unix/X$n" -v inodes="$inodes" '
        BEGIN { split(inodes, list, " "); for (i in list) own[list[i]] = 1 }
        $4 == "00010000" && $8 == name && ($7 in own) { found = 1 }
        END { exit !found }' /proc/net/unix
}

e2e_start_xvfb() {
    local numberFile=$E2E_TMP/display-number n
    for _ in 1 2 3 4 5; do
        : >"$numberFile"
        # -noreset: a server resets when its last client leaves and drops anyone connecting meanwhile.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
            3>"$numberFile" >"$E2E_TMP/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        # Xvfb writes the display number followed by a line end once it accepts clients.
        local end=$((SECONDS + E2E_DEADLINE))
        until [[ $(wc -l <"$numberFile") -ge 1 ]]; do
            if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
                cat "$E2E_TMP/xvfb.log" >&2
                e2e_fail "Xvfb did not start"
            fi
            ((SECONDS < end)) || e2e_fail "Xvfb gave no display number"
            sleep 0.05
        done
        n=$(head -n1 "$numberFile")
        if e2e_owns_display "$E2E_XVFB_PID" "$n" && DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then
            export DISPLAY=:$n
            e2e_log "Xvfb on $DISPLAY, temporary folder $E2E_TMP"
            return 0
        fi
        e2e_log "display :$n is not our Xvfb's alone; trying again"
        e2e_stop_pid "$E2E_XVFB_PID"
        E2E_XVFB_PID=
        sleep "0.$((RANDOM % 5 + 1))"
    done
    e2e_fail "found no display of our own for Xvfb"
}

# Starts a window manager (openbox, with its stock settings) on our display and waits until it manages
# the screen. Windows then get frames, placement and focus as on a desktop.
e2e_start_wm() {
    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_until "the window manager" e2e_wm_running
    e2e_log "window manager running (pid $E2E_WM_PID)"
}

e2e_wm_running() {
    kill -0 "$E2E_WM_PID" 2>/dev/null || { cat "$E2E_TMP/wm.log" >&2; e2e_fail "the window manager ended"; }
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Puts the accented letters the tests type (á ã ó, with their capitals on the shifted level) on unused
# keys, before the program starts: xdotool then presses real keys for them instead of remapping a key on
# the fly, which a running Qt program may read with the wrong level or miss.
e2e_keymap_accents() {
    local free keysym
    free=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" && $2 > 8 { print $2 }'))
    local keysyms=(aacute atilde oacute)
    ((${#free[@]} >= ${#keysyms[@]})) || e2e_fail "no free keys for the accented letters"
    local i=0
    for keysym in "${keysyms[@]}"; do
        xmodmap -e "keycode ${free[i]} = $keysym ${keysym^}" || e2e_fail "xmodmap could not map $keysym"
        i=$((i + 1))
    done
}

# Prints the frame extents "LEFT RIGHT TOP BOTTOM" the window manager gives window ID, once it has
# framed it.
e2e_frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ,
}

# Starts the program in $E2E_WORK with the variables in E2E_PROGRAM_ENV (such as LANG=pt_BR.UTF-8, kept
# from the tools, which may lack that locale); its output goes to program.out/.err.
E2E_PROGRAM_ENV=()
e2e_start_program() {
    (cd "$E2E_WORK" && exec env "${E2E_PROGRAM_ENV[@]}" "$E2E_PROGRAM" \
        >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" </dev/null) &
    E2E_PROGRAM_PID=$!
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# Closes window ID the way a window manager's close button does: the WM_DELETE_WINDOW request.
e2e_request_close() { "$E2E_CLOSE" "$1"; }

# Expects the program to end within SECONDS with exit status 0. Not to be called in a subshell: only the
# script's own shell can collect the status.
e2e_expect_clean_exit() {
    local limit=$1 status=0
    local end=$((SECONDS + limit))
    while e2e_program_running; do
        ((SECONDS < end)) || e2e_fail "the program was still running ${limit}s after the close request"
        sleep 0.1
    done
    wait "$E2E_PROGRAM_PID" || status=$?
    E2E_PROGRAM_PID=
    ((status == 0)) || e2e_fail "the program exited with status $status"
}

# Prints the ids of the windows whose name is exactly NAME.
e2e_windows_named() {
    local name=$1 id
    for id in $(xdotool search --name . 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$name" ]] && echo "$id"
    done
    return 0
}

e2e_map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'; }

e2e_is_viewable() { [[ $(e2e_map_state "$1") == IsViewable ]]; }

# Prints the id of the first viewable window named exactly NAME, or nothing.
e2e_viewable_window() {
    local id
    for id in $(e2e_windows_named "$1"); do
        if e2e_is_viewable "$id"; then
            echo "$id"
            return 0
        fi
    done
    return 0
}

# Prints the ids of all viewable named windows.
e2e_viewable_windows() {
    local id
    for id in $(xdotool search --name . 2>/dev/null); do
        e2e_is_viewable "$id" && echo "$id"
    done
    return 0
}

# Waits for a viewable window named exactly NAME and prints its id.
e2e_wait_window() {
    local name=$1 id='' end=$((SECONDS + E2E_DEADLINE))
    while true; do
        e2e_program_running || e2e_fail "the program ended while waiting for the window \"$name\""
        id=$(e2e_viewable_window "$name")
        [[ -n $id ]] && break
        ((SECONDS < end)) || e2e_fail "no viewable window \"$name\" after ${E2E_DEADLINE}s"
        sleep 0.1
    done
    echo "$id"
}

# Waits for a viewable window other than the windows KNOWN... (a dialog, a message box) and prints its id.
e2e_wait_other_window() {
    local id='' end=$((SECONDS + E2E_DEADLINE))
    while true; do
        e2e_program_running || e2e_fail "the program ended while waiting for a new window"
        for id in $(e2e_viewable_windows); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        ((SECONDS < end)) || e2e_fail "no new window after ${E2E_DEADLINE}s"
        sleep 0.1
    done
}

# Waits for the window ID to be unmapped or destroyed.
e2e_wait_window_gone() {
    local id=$1
    e2e_wait_until "window $id to go away" e2e_not_viewable "$id"
}

e2e_not_viewable() { ! e2e_is_viewable "$1"; }

# Prints "X Y WIDTH HEIGHT" of window ID: its client area's position on the screen and its size (the X
# window is the client area; a window manager's frame lies around it).
e2e_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Gives window ID the keyboard focus, as a user's click on its frame would.
e2e_focus() {
    timeout 10 xdotool windowfocus --sync "$1" || e2e_fail "could not give window $1 the focus"
}

# Clicks the left button at X,Y relative to window ID's client area.
e2e_click() {
    local id=$1 x=$2 y=$3 wx wy _ X= Y=
    read -r wx wy _ <<<"$(e2e_geometry "$id")"
    # A --sync move to where the pointer already is would wait for a motion that never comes.
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=[0-9]+$')"
    if [[ $X != $((wx + x)) || $Y != $((wy + y)) ]]; then
        timeout 10 xdotool mousemove --sync $((wx + x)) $((wy + y)) ||
            e2e_fail "could not move the pointer to $x,$y of window $id"
    fi
    xdotool click 1 || e2e_fail "could not click at $x,$y of window $id"
    # Leaves time for the press and release to count as a click of their own, not a double click.
    sleep 0.05
}

# Replaces the text of the edit box at X,Y of window ID: a click into it, select all, then TEXT typed.
e2e_fill() {
    e2e_click "$1" "$2" "$3"
    e2e_key ctrl+a
    e2e_type "$4"
}

# Presses keys (xdotool names: Return, ctrl+a ...) into the focused window.
e2e_key() { xdotool key --delay 30 "$@"; }

# Types TEXT into the focused window.
e2e_type() { xdotool type --delay 30 -- "$1"; }

# Makes TEXT the clipboard content; an xclip process owns it until someone else takes the clipboard or
# the test ends.
e2e_clipboard_set() {
    printf '%s' "$1" | xclip -selection clipboard -in -quiet >/dev/null 2>&1 &
    E2E_OWNER_PIDS+=($!)
    e2e_wait_until "the clipboard to hold the text" e2e_clipboard_is "$1"
}

e2e_clipboard_get() { timeout 5 xclip -selection clipboard -out 2>/dev/null; }

# The x keeps the text's trailing line ends from being cut off by the command substitution.
e2e_clipboard_is() { [[ "$(e2e_clipboard_get && echo x)" == "$1x" ]]; }

# Saves a picture of window ID into FILE.
e2e_screenshot() { import -window "$1" "$2"; }

# Prints the text that can be read in window ID: its screenshot, enlarged in grey, through OCR. For texts
# the X server cannot tell, such as a message box's (Qt copies a box's text with ctrl+c only on Windows).
e2e_read_text() {
    local shot=$E2E_TMP/ocr-window.png
    e2e_screenshot "$1" "$shot" || return 0
    convert "$shot" -colorspace Gray -resize 300% "$E2E_TMP/ocr-input.png"
    OMP_THREAD_LIMIT=1 tesseract "$E2E_TMP/ocr-input.png" - 2>/dev/null
}

# Standard deviation (0..1) of the colours in the WIDTHxHEIGHT region at X,Y of picture FILE.
e2e_region_stddev() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -format '%[fx:standard_deviation]' info:
}

# Mean colour of that region as "R G B", each 0..255.
e2e_region_mean() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -scale 1x1\! \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# Floating-point comparison for the picture checks: e2e_compare EXPR (awk syntax) succeeds when true.
e2e_compare() { awk "BEGIN { exit !($1) }"; }

e2e_print_windows() {
    local id
    echo "---- windows on $DISPLAY ----" >&2
    for id in $(xdotool search --name . 2>/dev/null); do
        echo "$id \"$(xdotool getwindowname "$id" 2>/dev/null)\" $(e2e_map_state "$id")" \
            "at/size $(e2e_geometry "$id" 2>/dev/null)" >&2
    done
}

e2e_stop_pid() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local status=$?
    set +e
    trap - EXIT
    if ((status != 0)) && [[ -n ${DISPLAY:-} && -n $E2E_XVFB_PID ]]; then
        e2e_print_windows
        import -window root "$E2E_TMP/failure-screen.png" 2>/dev/null &&
            echo "screenshot of the screen: $E2E_TMP/failure-screen.png" >&2
    fi
    [[ -n $E2E_PROGRAM_PID ]] && e2e_stop_pid "$E2E_PROGRAM_PID"
    local pid
    for pid in "${E2E_OWNER_PIDS[@]}"; do e2e_stop_pid "$pid"; done
    [[ -n $E2E_WM_PID ]] && e2e_stop_pid "$E2E_WM_PID"
    [[ -n $E2E_XVFB_PID ]] && e2e_stop_pid "$E2E_XVFB_PID"
    if ((status != 0)) || [[ -n ${E2E_KEEP:-} ]]; then
        if ((status != 0)) && [[ -s $E2E_TMP/program.err || -s $E2E_TMP/program.out ]]; then
            echo "---- program output ----" >&2
            cat "$E2E_TMP/program.out" "$E2E_TMP/program.err" >&2
        fi
        echo "kept the temporary folder $E2E_TMP" >&2
    else
        rm -rf "$E2E_TMP"
    fi
    exit "$status"
}

# Waits up to 10 s for the file $3 to hold the bytes of $2; otherwise shows both, keeps a screenshot of
# window $1 and fails with $4.
e2e_expect_same_bytes() {
    local window=$1 expected=$2 actual=$3 what=$4
    if ! E2E_DEADLINE=10 e2e_wait_until_quiet cmp -s "$expected" "$actual"; then
        e2e_screenshot "$window" "$E2E_TMP/window.png"
        echo "---- expected ----" >&2
        od -c "$expected" >&2
        echo "---- saved ----" >&2
        if [[ -e $actual ]]; then od -c "$actual" >&2; else ls -la "$(dirname "$actual")" >&2; fi
        e2e_fail "$what; window: $E2E_TMP/window.png"
    fi
}
