#!/usr/bin/env bash
# Takes screenshots of the real window under Xvfb, as a user sees it: starts the
# program, opens a sample file through "Editor > Otvori" and the open dialog,
# moves the cursor, and grabs the window. Writes docs/screenshot.png and, at a
# scale factor of 2, docs/screenshot-2x.png.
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
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY="$display"

shoot() {  # shoot SCALE OUTPUT
    local scale="$1" output="$2"
    QT_SCALE_FACTOR="$scale" "$program" >/dev/null 2>&1 &
    local pid=$!
    local wid=""
    for _ in $(seq 50); do
        wid="$(xdotool search --name 'Vantrel 1.1' 2>/dev/null | tail -1 || true)"
        [ -n "$wid" ] && break
        sleep 0.2
    done
    [ -n "$wid" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The menu "Editor", then its first item "Otvori".
    xdotool mousemove $((X + 20 * scale)) $((Y + 9 * scale)) click 1
    sleep 0.5
    xdotool mousemove $((X + 30 * scale)) $((Y + 30 * scale)) click 1
    sleep 1.5
    xdotool type --delay 15 "$sample"
    sleep 0.5
    xdotool key Return
    sleep 1
    xdotool key Escape  # closes the name completer's popup, if it stayed open
    sleep 0.3
    xdotool key Down Down Down Down Down Right Right Right Right Right Right
    sleep 0.5
    import -window "$wid" "$output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "wrote $output"
}

shoot 1 docs/screenshot.png
shoot 2 docs/screenshot-2x.png
