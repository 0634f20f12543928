#!/usr/bin/env bash
# Reads the real window as a screen reader does, over the AT-SPI bus: starts the
# program on a sample file under Xvfb, on a D-Bus message bus of its own, with Qt's
# accessibility bridge on, and runs scripts/atspi-check.py, which presses keys
# with xdotool and prints the table, its focused cell, the focus events a
# screen reader hears, the page selector's popup, the status panels, the tool
# panes, the "Izaberi..." dialog and the keys window, and checks each: it exits
# with 1 naming every check that failed.
#   scripts/atspi-check.sh            (uses build/app/vantrel, built if missing)
#   VANTREL_PROGRAM=/path/to/vantrel scripts/atspi-check.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh build atspi
# Debian's Python, which python3-pyatspi is installed for (another python3 may come first on PATH).
python=/usr/bin/python3
for tool in Xvfb xdotool dbus-launch "$python"; do
    command -v "$tool" >/dev/null || { echo "atspi-check.sh needs $tool" >&2; exit 1; }
done
program="${VANTREL_PROGRAM:-$PWD/build/app/vantrel}"
if [ ! -x "$program" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target vantrel
fi

work="$(mktemp -d)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# Page 1: the bytes 0 to 255; pages 2 to 40: text; page 41: a short text, then "kraj".
sample="$work/sample.bin"
{
    for b in $(seq 0 255); do printf "\\$(printf %03o "$b")"; done
    yes 'Vantrel cita bajt po bajt.' | head -c $((39 * 256)) || true
    printf 'Hello, screen reader'
} >"$sample"

# A display number of its own: a few tries, each proven by a client connecting
# (a number another X server holds on this machine fails that test). No reset
# when the last client leaves: the probe leaves before the program comes.
for _ in 1 2 3 4 5; do
    export DISPLAY=":$((200 + RANDOM % 800))"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 30); do
        xdotool getmouselocation >/dev/null 2>&1 && break 2
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "atspi-check.sh: no X server could be started" >&2; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One message bus for the program and the client, gone with the X server; the
# AT-SPI bus and its registry are started by D-Bus activation when the first of
# them asks.
# Bounded: a program that stops answering over the bus fails the run.
timeout --kill-after=10 150 dbus-launch --exit-with-x11 "$python" scripts/atspi-check.py "$program" "$sample"
