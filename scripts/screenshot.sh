#!/usr/bin/env bash
# Takes screenshots of the real window under Xvfb, as a user sees it: starts the
# program, opens a sample file through "Editor > Otvori" and the open dialog,
# moves the cursor, and grabs the window; then turns on the hex view (Ctrl+H) and
# the value inspector (Ctrl+I) and grabs the window with the inspector beside it.
# Writes docs/screenshot.png and docs/screenshot-hex.png and, at a scale factor
# of 2, docs/screenshot-2x.png and docs/screenshot-hex-2x.png; and
# docs/screenshot-compare.png: the sample compared with a changed copy of it.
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

# Room at scale 2 for the window and the inspector side by side. A display that
# another program's X server holds already (another run on this machine) would
# refuse ours and show that program's windows: another number is tried then.
for _ in $(seq 10); do
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 3200x2000x24 -nolisten tcp >/dev/null 2>&1 &
    sleep 1
    kill -0 $! 2>/dev/null && break
done
kill -0 $! 2>/dev/null || { echo "screenshot.sh: no X server could be started" >&2; exit 1; }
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
    local inspector
    inspector="$(visible_window '^Inspektor$')"
    [ -n "$inspector" ] || { echo "the inspector did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$pid"
    # Both windows, from the screen: the part of it that holds them.
    local left top right bottom
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$inspector")"
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    import -window root -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$hex_output"
    echo "wrote $hex_output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# grab_beside MAIN INSPECTOR OUTPUT: the two windows, from the screen: the part
# of it that holds them.
grab_beside() {
    local left top right bottom X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1")"
    left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$2")"
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    import -window root -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$3"
    echo "wrote $3"
}

# pick_in_dialog PID FILE: types FILE into the open dialog once it shows, confirms
# it, and waits until the program is done with it.
pick_in_dialog() {
    local dialog
    dialog="$(visible_window '^Open$')"
    [ -n "$dialog" ] || { echo "the open dialog did not appear" >&2; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 15 "$2"
    sleep 0.5
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null || true)" ] && break
        sleep 0.2
    done
    wait_idle "$1"
}

# shoot_compare OUTPUT: the sample compared with a copy in which three runs of
# bytes differ ("Uporedi sa...", Ctrl+K), the cursor on the first difference
# (F7), and the inspector beside the window showing both files' bytes.
shoot_compare() {
    local output="$1" other="$work/sample-changed.bin" pid wid inspector
    cp "$sample" "$other"
    printf 'VANTREL' | dd of="$other" bs=1 seek=70 conv=notrunc status=none
    printf '\001\002' | dd of="$other" bs=1 seek=100 conv=notrunc status=none
    printf 'xyz' | dd of="$other" bs=1 seek=200 conv=notrunc status=none
    "$program" >/dev/null 2>&1 &
    pid=$!
    wid="$(visible_window '^Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$wid"
    xdotool key ctrl+o
    pick_in_dialog "$pid" "$sample"
    xdotool windowfocus --sync "$wid"
    xdotool key Escape  # closes the name completer's popup, if it stayed open
    xdotool key ctrl+k
    pick_in_dialog "$pid" "$other"
    xdotool windowfocus --sync "$wid"
    xdotool key Escape
    sleep 0.3
    xdotool key F7 ctrl+i
    inspector="$(visible_window '^Inspektor$')"
    [ -n "$inspector" ] || { echo "the inspector did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$pid"
    grab_beside "$wid" "$inspector" "$output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

shoot 1 docs/screenshot.png docs/screenshot-hex.png
shoot 2 docs/screenshot-2x.png docs/screenshot-hex-2x.png
shoot_compare docs/screenshot-compare.png
