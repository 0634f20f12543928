#!/usr/bin/env python3
"""Reads Vantrel's window over the AT-SPI bus, as a screen reader does.

Run by scripts/atspi-check.sh on a D-Bus message bus of its own and an X server:
    atspi-check.py PROGRAM SAMPLE

Starts PROGRAM on SAMPLE with Qt's accessibility bridge on, then walks through
steps: each presses keys or clicks with xdotool, waits for the program to
answer, and prints what a screen reader would have: the focus events it heard,
the table's focused cell, the page selector and its popup, the status panels.
Exits with 1 when the program or its table cannot be found.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# A step's effects are read once the program has been quiet for QUIET_S (no
# event heard), and at least SETTLE_S after its keys.
SETTLE_S = 0.6
QUIET_S = 0.4
# The events a screen reader listens to; Qt's bridge sends only those some
# client asked for, and libatspi keeps its cached names and states up to date
# from them.
EVENTS = ("focus:", "object:state-changed", "object:property-change:accessible-name", "object:selection-changed",
          "object:value-changed")
focus_heard = []  # (role, name) of each object that gained the focus
last_heard = [0.0]  # when the last event came


def say(text=""):
    print(text, flush=True)


def role_of(acc):
    return acc.getRoleName()


def find(root, role):
    return pyatspi.findDescendant(root, lambda a: a is not None and a.getRole() == role)


def find_app(name, seconds=15):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.3)
    return None


def focused_child(parent):
    # Each state asked afresh: the bridge tells "focused" off only to the object
    # it last told "focused" on, so a state cached before could still say focused.
    for i in range(parent.childCount):
        child = parent.getChildAtIndex(i)
        if child is None:
            continue
        child.clearCache()
        if child.getState().contains(pyatspi.STATE_FOCUSED):
            return child
    return None


def centre(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    """Starts xdotool and returns at once: the events its keys cause are heard
    while it types, as a screen reader hears them, not after."""
    return subprocess.Popen(["xdotool", *args])


def keys(*names):
    return lambda: xdotool("key", "--delay", "40", *names)


def click_at(find_target):
    def action():
        x, y = centre(find_target())
        return xdotool("mousemove", str(x), str(y), "click", "1")
    return action


class Window:
    """The parts of the program's tree the steps read, found afresh each time."""

    def __init__(self, app):
        self.app = app

    def frame(self):
        return find(self.app, pyatspi.ROLE_FRAME)

    def table(self):
        return find(self.frame(), pyatspi.ROLE_TABLE)

    def selector(self):
        return find(self.frame(), pyatspi.ROLE_COMBO_BOX)

    def status_bar(self):
        return find(self.frame(), pyatspi.ROLE_STATUS_BAR)

    def popup(self):
        combo = self.selector()
        return combo.getChildAtIndex(0) if combo.childCount > 0 else None


def show_table(w, whole=False):
    table = w.table()
    if whole:
        shape = table.queryTable()
        say(f"  table: role={role_of(table)!r} name={table.name!r} rows={shape.nRows} "
            f"columns={shape.nColumns} children={table.childCount}")
        for row, col in ((0, 0), (0, 10), (4, 1), (8, 10), (15, 15)):
            cell = shape.getAccessibleAt(row, col)
            say(f"  cell at ({row}, {col}): role={role_of(cell)!r} name={cell.name!r}")
    cell = focused_child(table)
    say(f"  focused cell: {cell.name!r}" if cell is not None else "  focused cell: none")


def show_panels(w):
    bar = w.status_bar()
    names = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
    say(f"  status bar ({role_of(bar)}): {names}")


def show_selector(w):
    combo = w.selector()
    say(f"  selector: role={role_of(combo)!r} name={combo.name!r} children={combo.childCount}")


def show_popup(w):
    popup = w.popup()
    if popup is None:
        say("  popup: none")
        return
    showing = popup.getState().contains(pyatspi.STATE_SHOWING)
    items = [popup.getChildAtIndex(i) for i in range(popup.childCount)]
    say(f"  popup: role={role_of(popup)!r} name={popup.name!r} showing={showing} children={len(items)}")
    say("  its children: " + ", ".join(f"{role_of(i)} {i.name!r}" for i in items))
    row = focused_child(popup)
    say(f"  focused row: {row.name!r}" if row is not None else "  focused row: none")


def show_ekran(w):
    frame = w.frame()
    fields = pyatspi.findAllDescendants(frame, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TEXT)
    for field in fields:
        text = field.queryText().getText(0, -1)
        labels = [r.getTarget(0).name for r in field.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        say(f"  field {field.name!r} = {text!r} (labelled by {labels})")


def show_heard():
    heard = focus_heard[:]
    focus_heard.clear()
    if len(heard) > 4:
        say(f"  focus events heard: {len(heard)}, the last 4:")
        heard = heard[-4:]
    else:
        say(f"  focus events heard: {len(heard)}")
    for role, name in heard:
        say(f"    -> {role}: {name!r}")


def on_event(event):
    last_heard[0] = time.monotonic()
    if event.type == "object:state-changed:focused" and event.detail1 == 1 and event.source is not None:
        focus_heard.append((role_of(event.source), event.source.name))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, sample = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(os.path.dirname(sample), "vantrel.log"), "w")
    proc = subprocess.Popen([program, sample], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = find_app("vantrel")
        if app is None:
            log.flush()
            with open(log.name) as said:
                say("the program did not appear on the AT-SPI bus; it said:\n" + said.read())
            return 1
        wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Vantrel"],
                             check=True, capture_output=True, text=True).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
        w = Window(app)
        if w.table() is None:
            say("no table in the program's tree")
            return 1
        say(f"application {app.name!r}, window {w.frame().name!r}")

        steps = [
            ("start", None, lambda: (show_table(w, whole=True), show_selector(w), show_panels(w),
                                     show_ekran(w))),
            ("Right", keys("Right"), lambda: (show_table(w), show_panels(w))),
            ("Down", keys("Down"), lambda: show_table(w)),
            ("Down x3 (to 'A')", keys(*["Down"] * 3), lambda: (show_table(w), show_ekran(w))),
            ("Down x11, Right x15 (over the last byte to page 2)", keys(*(["Down"] * 11 + ["Right"] * 15)),
             lambda: (show_table(w), show_panels(w))),
            ("click on the page selector", click_at(w.selector), lambda: (show_selector(w), show_popup(w))),
            ("End in the popup", keys("End"), lambda: show_popup(w)),
            ("Return", keys("Return"), lambda: (show_selector(w), show_popup(w))),
            ("click on the table's cell at (1, 4)", click_at(lambda: w.table().queryTable().getAccessibleAt(1, 4)),
             lambda: (show_table(w), show_panels(w))),
        ]
        pyatspi.Registry.registerEventListener(on_event, *EVENTS)
        loop_state = {"step": 0, "failed": None, "acted": 0.0, "typing": None}

        def run_step():
            typing = loop_state["typing"]
            if typing is not None:
                if typing.poll() is None:
                    return True
                loop_state["typing"] = None
                loop_state["acted"] = time.monotonic()
            now = time.monotonic()
            if now - loop_state["acted"] < SETTLE_S or now - last_heard[0] < QUIET_S:
                return True
            i = loop_state["step"]
            try:
                if i > 0:
                    title, _, read = steps[i - 1]
                    say(f"after {title}:")
                    show_heard()
                    read()
                if i == len(steps):
                    pyatspi.Registry.stop()
                    return False
                action = steps[i][1]
                if action is not None:
                    loop_state["typing"] = action()
                loop_state["acted"] = time.monotonic()
            except Exception as error:  # a broken tree ends the run with its message
                loop_state["failed"] = error
                pyatspi.Registry.stop()
                return False
            loop_state["step"] = i + 1
            return True

        GLib.timeout_add(100, run_step)
        pyatspi.Registry.start()
        if loop_state["failed"] is not None:
            say(f"failed: {loop_state['failed']!r}")
            return 1
        return 0
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        log.close()


if __name__ == "__main__":
    sys.exit(main())
