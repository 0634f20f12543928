#!/usr/bin/env python3
"""Reads Vantrel's window over the AT-SPI bus, as a screen reader does, and checks it.

Run by scripts/atspi-check.sh on a D-Bus message bus of its own and an X server:
    atspi-check.py PROGRAM SAMPLE

Starts PROGRAM on SAMPLE with Qt's accessibility bridge on, then walks through
steps: each presses keys with xdotool (or clicks), waits until the tree or the
focus events show the program's answer, prints what a screen reader would have
(the focus events it heard, the table's focused cell, the page selector and its
popup, the status panels, the tool panes, the dialogs) and checks it. A step
whose answer does not come within STEP_TIMEOUT_S ends the run; a check that
fails is told at once and the run goes on. Exits with 1, naming every failed
check, when any failed.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# How long a step may take to show its answer, and the whole run.
STEP_TIMEOUT_S = 8.0
RUN_TIMEOUT_S = 100.0
# How long a focus event may take to come; a missing one is a failed check, not the end.
FOCUS_TIMEOUT_S = 3.0
# Once a step's answer shows, the events still on their way are heard until the
# program has been quiet for QUIET_S (at most QUIET_LIMIT_S).
QUIET_S = 0.3
QUIET_LIMIT_S = 2.0
POLL_S = 0.05
# The events a screen reader listens to; Qt's bridge sends only those some
# client asked for, and libatspi keeps its cached names and states up to date
# from them.
EVENTS = ("focus:", "object:state-changed", "object:property-change:accessible-name", "object:selection-changed",
          "object:value-changed")
# Objects whose parts a walk does not enter: their cells and items are read by
# the steps that need them, and there are thousands.
CONTAINERS = (pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE_TABLE)

focus_heard = []  # (role, name, object) of each object that gained the focus
last_heard = [0.0]  # when the last event came
failures = []
checks = [0]
run_end = [0.0]


class Abort(Exception):
    """A step's answer never came: the steps after it cannot be read."""


def say(text=""):
    print(text, flush=True)


def expect(condition, check, detail=""):
    checks[0] += 1
    if condition:
        say(f"  ok    {check}")
        return True
    failures.append(f"{check}: {detail}" if detail else check)
    say(f"  FAIL  {check}" + (f": {detail}" if detail else ""))
    return False


def role_of(acc):
    return acc.getRoleName()


def state_of(acc):
    acc.clearCache()
    return acc.getState()


def showing(acc):
    return acc is not None and state_of(acc).contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and (name is None or a.name == name))


def find_app(name, seconds=15):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.3)
    return None


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, ready, timeout=STEP_TIMEOUT_S):
    """Hears events until `ready()` holds, then until the program is quiet;
    Abort names `what` when it does not hold in time."""
    end = min(time.monotonic() + timeout, run_end[0])
    error = None
    while True:
        pump()
        try:
            if ready():
                break
        except Exception as e:  # an object going away while it is read: asked again
            error = e
        if time.monotonic() > end:
            raise Abort(f"timed out waiting for {what}" + (f" (last error: {error!r})" if error else ""))
        time.sleep(POLL_S)
    quiet_end = time.monotonic() + QUIET_LIMIT_S
    while time.monotonic() < quiet_end and time.monotonic() - last_heard[0] < QUIET_S:
        pump()
        time.sleep(POLL_S)
    pump()


def run(*args):
    """Runs xdotool, hearing the events its keys cause while it types, as a
    screen reader hears them."""
    typing = subprocess.Popen(["xdotool", *args])
    end = time.monotonic() + STEP_TIMEOUT_S
    while typing.poll() is None:
        pump()
        if time.monotonic() > end:
            typing.kill()
            raise Abort(f"xdotool {' '.join(args)} did not finish")
        time.sleep(POLL_S)
    if typing.returncode != 0:
        raise Abort(f"xdotool {' '.join(args)} failed")


def keys(*names):
    run("key", "--delay", "40", *names)


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def focused_child(parent):
    # Each state asked afresh: the bridge tells "focused" off only to the object
    # it last told "focused" on, so a state cached before could still say focused.
    for i in range(parent.childCount):
        child = parent.getChildAtIndex(i)
        if child is not None and state_of(child).contains(pyatspi.STATE_FOCUSED):
            return child
    return None


def frame_of(acc):
    """The nearest frame or dialog holding `acc`: the main window, a tool pane or a dialog."""
    while acc is not None and acc.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
        acc = acc.parent
    return acc


def heard_in(frame_name):
    """The focus events heard since the step began that went into `frame_name`."""
    found = []
    for role, name, source in focus_heard:
        try:
            top = frame_of(source)
        except Exception:
            continue
        if top is not None and top.name == frame_name:
            found.append((role, name))
    return found


def show_heard():
    heard = focus_heard[:]
    if len(heard) > 4:
        say(f"  focus events heard: {len(heard)}, the last 4:")
        heard = heard[-4:]
    else:
        say(f"  focus events heard: {len(heard)}")
    for role, name, _ in heard:
        say(f"    -> {role}: {name!r}")


def on_event(event):
    last_heard[0] = time.monotonic()
    if event.type == "object:state-changed:focused" and event.detail1 == 1 and event.source is not None:
        try:
            focus_heard.append((role_of(event.source), event.source.name, event.source))
        except GLib.Error:  # gone before it could be asked; a later event tells where the focus went
            pass


def controls(root):
    """The objects under `root` a user reaches from the keyboard, not entering tables and lists."""
    found = []

    def walk(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            state = state_of(child)
            if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
                found.append(child)
            if child.getRole() not in CONTAINERS:
                walk(child)

    walk(root)
    return found


class Window:
    """The parts of the program's tree the steps read, found afresh each time."""

    def __init__(self, app):
        self.app = app

    def top(self, role, name):
        for i in range(self.app.childCount):
            child = self.app.getChildAtIndex(i)
            if child is not None and child.getRole() == role and child.name == name:
                return child
        return None

    def frame(self):
        return find(self.app, pyatspi.ROLE_FRAME)

    def pane(self, title):
        frame = self.frame()
        for i in range(frame.childCount):
            child = frame.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == title:
                return child
        return None

    def dialog(self, title):
        return self.top(pyatspi.ROLE_DIALOG, title)

    def table(self):
        return find(self.frame(), pyatspi.ROLE_TABLE)

    def selector(self):
        return find(self.frame(), pyatspi.ROLE_COMBO_BOX)

    def status_bar(self):
        return find(self.frame(), pyatspi.ROLE_STATUS_BAR)

    def popup(self):
        combo = self.selector()
        return combo.getChildAtIndex(0) if combo.childCount > 0 else None

    def focused_cell_name(self):
        cell = focused_child(self.table())
        return cell.name if cell is not None else None


def show_table(w, whole=False):
    table = w.table()
    if whole:
        shape = table.queryTable()
        say(f"  table: role={role_of(table)!r} name={table.name!r} rows={shape.nRows} "
            f"columns={shape.nColumns} children={table.childCount}")
        expect(table.name != "" and (shape.nRows, shape.nColumns) == (16, 16), "the table is named, 16 x 16",
               f"name {table.name!r}, {shape.nRows} x {shape.nColumns}")
        for row, col in ((0, 0), (0, 10), (4, 1), (8, 10), (15, 15)):
            cell = shape.getAccessibleAt(row, col)
            say(f"  cell at ({row}, {col}): role={role_of(cell)!r} name={cell.name!r}")
        expect(shape.getAccessibleAt(4, 1).name == "A, 65, 0x41, red 5, kolona 2", "a cell's name reads its byte",
               repr(shape.getAccessibleAt(4, 1).name))
    cell = focused_child(table)
    say(f"  focused cell: {cell.name!r}" if cell is not None else "  focused cell: none")
    return cell


def panels(w):
    bar = w.status_bar()
    return [bar.getChildAtIndex(i).name for i in range(bar.childCount)]


def show_panels(w):
    names = panels(w)
    say(f"  status bar: {names}")
    return names


def show_selector(w):
    combo = w.selector()
    say(f"  selector: role={role_of(combo)!r} name={combo.name!r} children={combo.childCount}")
    return combo


def show_popup(w):
    popup = w.popup()
    if popup is None:
        say("  popup: none")
        return None
    items = [popup.getChildAtIndex(i) for i in range(popup.childCount)]
    say(f"  popup: role={role_of(popup)!r} name={popup.name!r} showing={showing(popup)} children={len(items)}")
    say("  its children: " + ", ".join(f"{role_of(i)} {i.name!r}" for i in items))
    row = focused_child(popup)
    say(f"  focused row: {row.name!r}" if row is not None else "  focused row: none")
    return row


def show_ekran(w):
    frame = w.frame()
    ekran = find(frame, pyatspi.ROLE_PANEL, "Ekran")
    fields = pyatspi.findAllDescendants(ekran, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TEXT)
    values = {}
    for field in fields:
        text = field.queryText().getText(0, -1)
        labels = [r.getTarget(0).name for r in field.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        say(f"  field {field.name!r} = {text!r} (labelled by {labels})")
        values[field.name] = text
    return values


def show_controls(pane):
    found = controls(pane)
    say(f"  {len(found)} controls: " + ", ".join(f"{role_of(c)} {c.name!r}" for c in found))
    unnamed = [role_of(c) for c in found if not c.name.strip()]
    expect(found and not unnamed, f"{pane.name!r}: every control is named",
           f"unnamed: {unnamed}" if found else "no controls")
    return found


def show_table_shape(table):
    shape = table.queryTable()
    columns = [shape.getColumnDescription(i) for i in range(shape.nColumns)]
    say(f"  table {table.name!r}: rows={shape.nRows} columns={columns}")
    return shape.nRows, columns


def step(title):
    focus_heard.clear()
    say(f"{title}:")


def focus_went_to(w, title, check):
    """Waits for a focus event into the frame titled `title` and checks it; when
    none comes, tells which control there says it has the focus, and goes on."""
    try:
        wait_for(f"the focus in {title!r}", lambda: heard_in(title), FOCUS_TIMEOUT_S)
    except Abort:
        show_heard()
        frame = w.dialog(title) or w.pane(title) or w.frame()
        focused = [f"{role_of(c)} {c.name!r}" for c in controls(frame)
                   if state_of(c).contains(pyatspi.STATE_FOCUSED)]
        return expect(False, check,
                      f"no focus event into {title!r} (focused there by its state: {focused or 'nothing'})")
    show_heard()
    return expect(True, check)


def main_steps(w):
    main_title = w.frame().name
    step("start")
    wait_for("the table's focused cell", lambda: w.focused_cell_name() is not None)
    show_table(w, whole=True)
    show_selector(w)
    show_panels(w)
    show_ekran(w)

    for title, pressed, cell in (
            ("Right", ["Right"], "kontrolni znak, 1, 0x01, red 1, kolona 2"),
            ("Down", ["Down"], "kontrolni znak, 17, 0x11, red 2, kolona 2"),
            ("Down x3 (to 'A')", ["Down"] * 3, "A, 65, 0x41, red 5, kolona 2"),
            ("Down x11, Right x15 (over the last byte to page 2)", ["Down"] * 11 + ["Right"] * 15,
             "V, 86, 0x56, red 1, kolona 1")):
        step(f"after {title}")
        keys(*pressed)
        wait_for(f"the focus on {cell!r}", lambda: focus_heard and focus_heard[-1][1] == cell)
        show_heard()
        expect(show_table(w) is not None and w.focused_cell_name() == cell, f"{title}: the focused cell is {cell!r}")
        if cell.startswith("A,"):
            expect(show_ekran(w).get("Hex:") == "41", "the Hex field reads 41")
        if cell.startswith("V,"):
            expect("Slog=2/41" in show_panels(w), "the status bar reads page 2")

    step("after a click on the page selector")
    click(w.selector())
    wait_for("the selector's popup", lambda: showing(w.popup()) and focused_child(w.popup()) is not None)
    show_heard()
    show_selector(w)
    expect(show_popup(w).name == "Slog 2", "the popup's focused row is the page shown")
    step("after End in the popup")
    keys("End")
    wait_for("the popup's last row", lambda: focused_child(w.popup()).name == "Slog 41")
    show_heard()
    expect(show_popup(w).name == "Slog 41", "End goes to the last page's row")
    step("after Return")
    keys("Return")
    wait_for("the popup closed", lambda: not showing(w.popup()) and w.selector().name == "Slog 41")
    show_heard()
    expect(show_selector(w).name == "Slog 41", "the selector reads the page chosen")
    show_popup(w)

    step("after a click on the table's cell at (1, 4)")
    click(w.table().queryTable().getAccessibleAt(1, 4))
    wait_for("the focus on the cell clicked", lambda: w.focused_cell_name() == "kraj, red 2, kolona 5")
    show_heard()
    show_table(w)
    expect("Slog=41/41" in show_panels(w), "the status bar reads page 41")

    # The tool panes, each opened by its key: the focus goes into it, and
    # everything a user reaches in it is named.
    for key, title in (("ctrl+i", "Inspektor"), ("ctrl+m", "Mapa"), ("ctrl+shift+h", "Histogram"),
                       ("ctrl+shift+b", "Oznake"), ("ctrl+shift+n", "Niske")):
        step(f"after {key} (pane {title!r})")
        keys(key)
        wait_for(f"the pane {title!r}", lambda: showing(w.pane(title)))
        focus_went_to(w, title, f"{key} opens {title!r} and the focus goes into it")
        pane = w.pane(title)
        show_controls(pane)
        if title == "Mapa":
            strip = find(pane, pyatspi.ROLE_LIST, "Mapa fajla")
            expect(strip is not None and strip.childCount > 0, "the map is a list named 'Mapa fajla' with bins")
            if strip is not None and strip.childCount > 0:
                first = strip.getChildAtIndex(0)
                say(f"  first bin: {role_of(first)} {first.name!r}")
                expect(first.name != "", "a bin of the map is named")
        elif title == "Histogram":
            table = find(pane, pyatspi.ROLE_TABLE, "Brojevi histograma")
            expect(table is not None, "the histogram has a table named 'Brojevi histograma'")
            if table is not None:
                rows, columns = show_table_shape(table)
                expect(rows == 256 and columns == ["Bajt", "Broj", "Udeo"],
                       "the histogram's table: 256 rows, columns Bajt / Broj / Udeo", f"{rows} rows, {columns}")
            radios = [find(pane, pyatspi.ROLE_RADIO_BUTTON, name) for name in ("Slog", "Izbor", "Ceo fajl")]
            expect(all(radios), "the histogram's choices Slog / Izbor / Ceo fajl are radio buttons")
        elif title in ("Oznake", "Niske"):
            table = find(pane, pyatspi.ROLE_TABLE, title)
            expect(table is not None, f"the {title!r} pane holds a table named {title!r}")
            if table is not None:
                show_table_shape(table)

    # F6 goes round the table and the open panes in the order they were added;
    # Shift+F6 back.
    for pressed, title in (("F6", main_title), ("F6", "Inspektor"), ("F6", "Mapa"), ("F6", "Histogram"),
                           ("F6", "Oznake"), ("F6", "Niske"), ("F6", main_title), ("shift+F6", "Niske")):
        step(f"after {pressed}")
        keys(pressed)
        if not focus_went_to(w, title, f"{pressed} moves the focus to {title!r}"):
            break  # the stops after it would all be off by one

    # Escape closes the pane that has the focus, and the focus goes back to the
    # table. Each pane is reached with F6 from wherever the focus is.
    for title, key in (("Niske", "ctrl+shift+n"), ("Inspektor", "ctrl+i"), ("Mapa", "ctrl+m"),
                       ("Histogram", "ctrl+shift+h"), ("Oznake", "ctrl+shift+b")):
        step(f"F6 until the focus is in {title!r}")
        for _ in range(7):
            if heard_in(title):
                break
            heard = len(focus_heard)
            keys("F6")
            try:
                wait_for("a focus event", lambda: len(focus_heard) > heard, FOCUS_TIMEOUT_S)
            except Abort:
                break
        show_heard()
        if not expect(heard_in(title), f"F6 reaches {title!r}"):
            keys(key)
            wait_for(f"the pane {title!r} closed by its key", lambda: not showing(w.pane(title)))
            continue
        step(f"after Escape in {title!r}")
        keys("Escape")
        wait_for(f"the pane {title!r} closed", lambda: not showing(w.pane(title)))
        focus_went_to(w, main_title, f"Escape closes {title!r} and the focus goes back to the table")

    step("after ctrl+e (the dialog 'Izaberi')")
    keys("ctrl+e")
    wait_for("the dialog 'Izaberi'", lambda: showing(w.dialog("Izaberi")))
    focus_went_to(w, "Izaberi", "ctrl+e opens 'Izaberi' and the focus goes into it")
    dialog = w.dialog("Izaberi")
    show_controls(dialog)
    fields = [f.name for f in pyatspi.findAllDescendants(dialog, lambda a: a is not None and
                                                          a.getRole() == pyatspi.ROLE_TEXT)]
    say(f"  fields: {fields}")
    expect(fields == ["Od", "Do"], "the fields of 'Izaberi' are named 'Od' and 'Do'", repr(fields))
    step("after choosing 'Duzina'")
    length = find(dialog, pyatspi.ROLE_RADIO_BUTTON, "Duzina")
    expect(length is not None, "'Duzina' is a radio button")
    if length is not None:
        length.queryAction().doAction(0)
        wait_for("the second field renamed", lambda: find(dialog, pyatspi.ROLE_TEXT, "Duzina") is not None)
        fields = [f.name for f in pyatspi.findAllDescendants(dialog, lambda a: a is not None and
                                                              a.getRole() == pyatspi.ROLE_TEXT)]
        say(f"  fields: {fields}")
        expect(fields == ["Od", "Duzina"], "after choosing 'Duzina' the second field is named 'Duzina'", repr(fields))
    step("after Escape in 'Izaberi'")
    keys("Escape")
    wait_for("the dialog 'Izaberi' closed", lambda: not showing(w.dialog("Izaberi")))
    # Xvfb runs no window manager: none gives the main window the X focus back
    # when a dialog closes, as a desktop's would.
    run("windowfocus", "--sync", w.window_id)
    focus_went_to(w, main_title, "after 'Izaberi' the focus is back on the table")

    step("after F1 (the window 'Tasteri')")
    keys("F1")
    wait_for("the window 'Tasteri'", lambda: showing(w.dialog("Tasteri")))
    focus_went_to(w, "Tasteri", "F1 opens 'Tasteri' and the focus goes into it")
    keys_window = w.dialog("Tasteri")
    table = find(keys_window, pyatspi.ROLE_TABLE)
    expect(table is not None, "the window 'Tasteri' holds a table")
    if table is not None:
        rows, columns = show_table_shape(table)
        expect(rows > 0 and columns == ["Taster", "Radnja", "Meni"],
               "the keys' table has rows and columns Taster / Radnja / Meni", f"{rows} rows, {columns}")
        expect(table.name.strip() != "", "the keys' table is named", "its name is empty")
    show_controls(keys_window)
    step("after Escape in 'Tasteri'")
    keys("Escape")
    wait_for("the window 'Tasteri' closed", lambda: not showing(w.dialog("Tasteri")))
    show_heard()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, sample = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    run_end[0] = started + RUN_TIMEOUT_S
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(os.path.dirname(sample), "vantrel.log"), "w")
    proc = subprocess.Popen([program, sample], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = find_app("vantrel")
        if app is None:
            log.flush()
            with open(log.name) as said:
                say("FAIL: the program did not appear on the AT-SPI bus; it said:\n" + said.read())
            return 1
        wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Vantrel"],
                             check=True, capture_output=True, text=True, timeout=STEP_TIMEOUT_S).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=STEP_TIMEOUT_S)
        w = Window(app)
        w.window_id = wid
        if w.table() is None:
            say("FAIL: no table in the program's tree")
            return 1
        say(f"application {app.name!r}, window {w.frame().name!r}")
        pyatspi.Registry.registerEventListener(on_event, *EVENTS)
        try:
            main_steps(w)
        except Abort as stopped:
            failures.append(f"stopped: {stopped}")
            say(f"  FAIL  stopped: {stopped}")
        except Exception as error:  # a broken tree ends the run with its message
            failures.append(f"stopped: {error!r}")
            say(f"  FAIL  stopped: {error!r}")
        if proc.poll() is not None:
            failures.append(f"the program ended with {proc.returncode}")
        seconds = time.monotonic() - started
        say()
        if failures:
            say(f"atspi-check: FAILED, {len(failures)} of {checks[0]} checks ({seconds:.1f} s):")
            for failure in failures:
                say(f"  - {failure}")
            return 1
        say(f"atspi-check: all {checks[0]} checks passed ({seconds:.1f} s)")
        return 0
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        log.close()


if __name__ == "__main__":
    sys.exit(main())
