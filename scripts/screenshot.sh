#!/usr/bin/env bash
# Takes screenshots of the real window under Xvfb, as a user sees it: starts the
# program, opens a sample file through "Editor > Otvori" and the open dialog,
# moves the cursor, and grabs the window; then turns on the hex view (Ctrl+H) and
# the value inspector's pane (Ctrl+I) and grabs the window with the pane docked
# beside the table. Writes docs/screenshot.png and docs/screenshot-hex.png and, at
# a scale factor of 2, docs/screenshot-2x.png and docs/screenshot-hex-2x.png. Then
# what a new user meets: the window before the first open with its hint
# (docs/screenshot-first-run.png), an error box over it
# (docs/screenshot-error-box.png), the open dialog
# (docs/screenshot-open-dialog.png) and the list of keys, "Pomoc > Tasteri"
# (docs/screenshot-help.png); a selection across a page boundary with the
# inspector's pane (docs/screenshot-selection.png, at scale 2 -2x); the sample
# compared with a changed copy of it (docs/screenshot-compare.png); and a mixed
# file made of Debian's own files (a program, licence texts, zeros, a hole, the
# program compressed) with the file map (Ctrl+M) and the histogram (Ctrl+Shift+H)
# (docs/screenshot-map.png, at scale 2 -2x); and the same file opened with marks,
# the marks' and the strings' panes beside the map (docs/screenshot-marks.png, at
# scale 2 -2x).
#   scripts/screenshot.sh [SHOT...]   SHOT: main, first-run, error-box, open-dialog,
#                                     help, selection, compare, map, marks; all when
#                                     none is named
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh build screenshot
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh needs $tool" >&2; exit 1; }
done
program="${VANTREL_PROGRAM:-$PWD/build-release/app/vantrel}"  # another build may be named
[ -x "$program" ] || { scripts/build.sh release; program="$PWD/build-release/app/vantrel"; }

work="$(mktemp -d)"
# What the program said on its way is kept and shown when a shot fails.
finish() {
    local status=$?
    kill $(jobs -p) 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ -s "$work/program.log" ]; then
        echo "the program said:" >&2
        grep -v XDG_RUNTIME_DIR "$work/program.log" >&2 || true
    fi
    rm -rf "$work"
}
trap finish EXIT
sample="$work/sample.bin"
{ head -c 1200 README.md; for b in $(seq 0 255); do printf "\\$(printf %03o "$b")"; done; head -c 600 README.md; } >"$sample"

# Room at scale 2 for the window with its panes. A display that
# another program's X server holds already (another run on this machine) would
# refuse ours and show that program's windows: another number is tried then.
# Without -noreset the server starts afresh each time its last client leaves, and
# the next program, started at that moment, finds no display.
for _ in $(seq 10); do
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 3200x2000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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
    QT_SCALE_FACTOR="$scale" "$program" >>"$work/program.log" 2>&1 &
    local pid=$!
    local wid dialog
    wid="$(visible_window 'Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$pid"  # on a busy machine the menu is not ready at once
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The menu "Editor", then its first item "Otvori".
    xdotool mousemove $((X + 20 * scale)) $((Y + 9 * scale)) click 1
    sleep 0.5
    xdotool mousemove $((X + 30 * scale)) $((Y + 30 * scale)) click 1
    dialog="$(visible_window '^Otvori$')"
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
        [ -z "$(xdotool search --onlyvisible --name '^Otvori$' 2>/dev/null || true)" ] && break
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

# Starts the program with ARGUMENTS in folder FOLDER, waits for its window and
# sets PID and WID.
start() {  # start FOLDER [ARGUMENT...]
    local folder="$1"
    shift
    (cd "$folder" && exec "$program" "$@") >>"$work/program.log" 2>&1 &
    PID=$!
    WID="$(visible_window 'Vantrel 1.1$')"
    [ -n "$WID" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$PID"
}

stop() {
    kill "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
}

# The part of the screen that window WID covers, with whatever stands over it.
grab_over() {  # grab_over WID OUTPUT
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    echo "wrote $2"
}

shoot_first_run() {  # shoot_first_run OUTPUT
    start "$work"
    import -window "$WID" "$1"
    echo "wrote $1"
    stop
}

# A file named on the command line that is not there: the error box, centred
# over the window, with the file's name and folder below the error's text.
shoot_error_box() {  # shoot_error_box OUTPUT
    mkdir -p "$work/Dokumenti"
    (cd "$work" && exec "$program" "$work/Dokumenti/izvestaj-2026.bin") >>"$work/program.log" 2>&1 &
    PID=$!
    WID="$(visible_window 'Vantrel 1.1$')"
    local box
    box="$(visible_window '^vantrel$')"
    [ -n "$WID" ] && [ -n "$box" ] || { echo "the error box did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$PID"
    grab_over "$WID" "$1"
    stop
}

# The dialog as "Otvori" (Ctrl+O) first shows it: in the folder the program was
# started in, a few files there.
shoot_open_dialog() {  # shoot_open_dialog OUTPUT
    local folder="$work/Dokumenti"
    mkdir -p "$folder/slike"
    cp "$sample" "$folder/sample.bin"
    head -c 3000 README.md >"$folder/beleske.txt"
    cp docs/screenshot.png "$folder/prozor.png"
    start "$folder"
    xdotool windowfocus --sync "$WID"
    xdotool key ctrl+o
    local dialog
    dialog="$(visible_window '^Otvori$')"
    [ -n "$dialog" ] || { echo "the open dialog did not appear" >&2; exit 1; }
    sleep 1
    wait_idle "$PID"
    import -window "$dialog" "$1"
    echo "wrote $1"
    stop
}

shoot_help() {  # shoot_help OUTPUT
    start "$work"
    xdotool windowfocus --sync "$WID"
    xdotool key F1
    local keys
    keys="$(visible_window '^Tasteri$')"
    [ -n "$keys" ] || { echo "the list of keys did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$PID"
    import -window "$keys" "$1"
    echo "wrote $1"
    stop
}

# shoot_selection SCALE OUTPUT: the sample opened from the command line, a
# selection made with Shift+Down from row 14 of the first page into the second,
# and the window grabbed with the inspector's pane (the selection's offsets).
shoot_selection() {
    local scale="$1" output="$2"
    QT_SCALE_FACTOR="$scale" "$program" "$sample" >>"$work/program.log" 2>&1 &
    local pid=$!
    local wid
    wid="$(visible_window 'Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    wait_idle "$pid"
    xdotool windowfocus --sync "$wid"
    xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down
    xdotool key Right Right Right Right Right Right Right Right
    xdotool key shift+Down shift+Down shift+Down shift+Down shift+Down
    sleep 0.3
    xdotool key ctrl+i
    sleep 0.5
    wait_idle "$pid"
    import -window "$wid" "$output"
    echo "wrote $output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# pick_in_dialog PID FILE: types FILE into the open dialog once it shows, confirms
# it, and waits until the program is done with it.
pick_in_dialog() {
    local dialog
    dialog="$(visible_window '^Otvori$')"
    [ -n "$dialog" ] || { echo "the open dialog did not appear" >&2; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 15 "$2"
    sleep 0.5
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name '^Otvori$' 2>/dev/null || true)" ] && break
        sleep 0.2
    done
    wait_idle "$1"
}

# shoot_compare OUTPUT: the sample compared with a copy in which three runs of
# bytes differ ("Uporedi sa...", Ctrl+K), the cursor on the first difference
# (F7), and the inspector's pane showing both files' bytes.
shoot_compare() {
    local output="$1" other="$work/sample-changed.bin" pid wid
    cp "$sample" "$other"
    printf 'VANTREL' | dd of="$other" bs=1 seek=70 conv=notrunc status=none
    printf '\001\002' | dd of="$other" bs=1 seek=100 conv=notrunc status=none
    printf 'xyz' | dd of="$other" bs=1 seek=200 conv=notrunc status=none
    "$program" >>"$work/program.log" 2>&1 &
    pid=$!
    wid="$(visible_window 'Vantrel 1.1$')"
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
    sleep 0.5
    wait_idle "$pid"
    import -window "$wid" "$output"
    echo "wrote $output"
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
    QT_SCALE_FACTOR="$scale" "$program" "$mixed" >>"$work/program.log" 2>&1 &
    local pid=$!
    local wid
    wid="$(visible_window 'Vantrel 1.1$')"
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

# shoot_marks SCALE OUTPUT: the mixed file opened with three marks from the
# command line (--mark), the cursor on the second (F2 twice), and the window with
# the map, the marks' pane (Ctrl+Shift+B) and the strings' pane (Ctrl+Shift+N),
# its list of the whole file in code page 1250.
shoot_marks() {
    local scale="$1" output="$2"
    QT_SCALE_FACTOR="$scale" "$program" --mark 0x40+16=zaglavlje --mark '0x1000+0x400=kod programa' \
        --mark "$(stat -c %s /usr/bin/ls)+256=pocetak licence" "$mixed" >>"$work/program.log" 2>&1 &
    local pid=$!
    local wid
    wid="$(visible_window 'Vantrel 1.1$')"
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    xdotool windowfocus --sync "$wid"
    xdotool key ctrl+m
    sleep 0.3
    xdotool key ctrl+shift+b
    sleep 0.3
    xdotool key ctrl+shift+n
    sleep 0.5
    wait_idle "$pid"
    xdotool windowfocus --sync "$wid"
    xdotool key F2 F2
    sleep 1
    wait_idle "$pid"
    import -window "$wid" "$output"
    echo "wrote $output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(main first-run error-box open-dialog help selection compare map marks)
for shot in "${shots[@]}"; do
    case "$shot" in
        main)
            shoot 1 docs/screenshot.png docs/screenshot-hex.png
            shoot 2 docs/screenshot-2x.png docs/screenshot-hex-2x.png
            ;;
        first-run) shoot_first_run docs/screenshot-first-run.png ;;
        error-box) shoot_error_box docs/screenshot-error-box.png ;;
        open-dialog) shoot_open_dialog docs/screenshot-open-dialog.png ;;
        help) shoot_help docs/screenshot-help.png ;;
        selection)
            shoot_selection 1 docs/screenshot-selection.png
            shoot_selection 2 docs/screenshot-selection-2x.png
            ;;
        compare) shoot_compare docs/screenshot-compare.png ;;
        map)
            mixed="$work/mixed.bin"
            mixed_file "$mixed"
            shoot_map 1 docs/screenshot-map.png
            shoot_map 2 docs/screenshot-map-2x.png
            ;;
        marks)
            mixed="$work/mixed.bin"
            mixed_file "$mixed"
            shoot_marks 1 docs/screenshot-marks.png
            shoot_marks 2 docs/screenshot-marks-2x.png
            ;;
        *) echo "screenshot.sh: no shot '$shot'" >&2; exit 2 ;;
    esac
done
