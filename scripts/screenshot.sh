#!/usr/bin/env bash
# Takes screenshots of the real window under Xvfb, as a user sees it: starts the
# program, opens a sample file through "Editor > Otvori" and the open dialog,
# moves the cursor, and grabs the window; then turns on the hex view (Ctrl+H) and
# the value inspector's pane (Ctrl+I) and grabs the window with the pane docked
# beside the table. Writes docs/screenshot.png and docs/screenshot-hex.png and, at
# a scale factor of 2, docs/screenshot-2x.png and docs/screenshot-hex-2x.png.
# Then starts the program on a mixed file made of Debian's own files (a program,
# licence texts, zeros, a hole, the program compressed), shows the file map
# (Ctrl+M) and the histogram (Ctrl+Shift+H), and grabs the window once the map is
# read whole: docs/screenshot-map.png and docs/screenshot-map-2x.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh build screenshot
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh needs $tool" >&2; exit 1; }
done
program="${VANTREL_PROGRAM:-$PWD/build-release/app/vantrel}"  # another build may be named
[ -x "$program" ] || { scripts/build.sh release; program="$PWD/build-release/app/vantrel"; }

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
sample="$work/sample.bin"
{ head -c 1200 README.md; for b in $(seq 0 255); do printf "\\$(printf %03o "$b")"; done; head -c 600 README.md; } >"$sample"

display=":$((90 + RANDOM % 100))"
# Room at scale 2 for the window with its panes.
Xvfb "$display" -screen 0 3200x2000x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY="$display"

# The id of the visible window named NAME (a regular expression), once it is there
# (10 seconds at most); empty when it did not come.
visible_window() {
    local id=""
    for _ in $(seq 50); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)"
        [ -n "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}

# Waits (10 seconds at most) until process PID has used no processor time for a
# moment: after the open dialog closes the program may take a few seconds before
# it draws the file, and a grab before that shows what the dialog left on screen.
wait_idle() {
    local before after
    for _ in $(seq 30); do
        before="$(awk '{ print $14 + $15 }' "/proc/$1/stat")"
        sleep 0.3
        after="$(awk '{ print $14 + $15 }' "/proc/$1/stat")"
        [ "$before" = "$after" ] && return 0
    done
}

shoot() {  # shoot SCALE OUTPUT HEX_OUTPUT
    local scale="$1" output="$2" hex_output="$3"
    QT_SCALE_FACTOR="$scale" "$program" >/dev/null 2>&1 &
    local pid=$!
    local wid dialog
    wid="$(visible_window '^Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The menu "Editor", then its first item "Otvori".
    xdotool mousemove $((X + 20 * scale)) $((Y + 9 * scale)) click 1
    sleep 0.5
    xdotool mousemove $((X + 30 * scale)) $((Y + 30 * scale)) click 1
    dialog="$(visible_window '^Open$')"
    [ -n "$dialog" ] || { echo "the open dialog did not appear" >&2; exit 1; }
    # Without a window manager nothing moves the input focus between windows:
    # each window is given it before its keys, and Qt takes a command's keys only
    # in the active window.
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 15 "$sample"
    sleep 0.5
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null || true)" ] && break
        sleep 0.2
    done
    wait_idle "$pid"
    xdotool windowfocus --sync "$wid"
    xdotool key Escape  # closes the name completer's popup, if it stayed open
    sleep 0.3
    xdotool key Down Down Down Down Down Right Right Right Right Right Right
    sleep 0.5
    wait_idle "$pid"
    import -window "$wid" "$output"
    echo "wrote $output"

    xdotool key ctrl+h
    sleep 0.3
    xdotool key ctrl+i
    sleep 0.5
    wait_idle "$pid"
    # The pane is docked in the window, which grew by it.
    import -window "$wid" "$hex_output"
    echo "wrote $hex_output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# mixed_file PATH: a file of real kinds of bytes, from files every Debian system
# has: the program ls, the licence texts, 128 KiB of zeros, a hole of 512 KiB, ls
# compressed by gzip, and the GPL once more.
mixed_file() {
    local path="$1" licences=/usr/share/common-licenses
    cat /usr/bin/ls "$licences/GPL-3" "$licences/GPL-2" "$licences/LGPL-2.1" "$licences/Apache-2.0" >"$path"
    head -c 131072 /dev/zero >>"$path"
    truncate -s "+524288" "$path"
    gzip -9 -c /usr/bin/ls >>"$path"
    cat "$licences/GPL-3" >>"$path"
}

shoot_map() {  # shoot_map SCALE OUTPUT
    local scale="$1" output="$2"
    QT_SCALE_FACTOR="$scale" "$program" "$mixed" >/dev/null 2>&1 &
    local pid=$!
    local wid
    wid="$(visible_window '^Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$wid"
    xdotool key ctrl+m
    sleep 0.3
    xdotool key ctrl+shift+h
    sleep 0.5
    # The map read whole (a second at most for this file) and drawn.
    wait_idle "$pid"
    sleep 1
    wait_idle "$pid"
    import -window "$wid" "$output"
    echo "wrote $output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

shoot 1 docs/screenshot.png docs/screenshot-hex.png
shoot 2 docs/screenshot-2x.png docs/screenshot-hex-2x.png
mixed="$work/mixed.bin"
mixed_file "$mixed"
shoot_map 1 docs/screenshot-map.png
shoot_map 2 docs/screenshot-map-2x.png
