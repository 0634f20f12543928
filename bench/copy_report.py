"""The copy as the user waits for it: its part of the benchmark report, its table
and its targets, from the lines bench/vantrel_drive leaves in the work folder
(copy.txt: a run of --copy FORM for each form and a run of --copy-tools, round
after round). bench/report.py prints them with the rest, or alone for
COPY_ONLY=1."""

import re
from pathlib import Path

import report_lines
from report_lines import fmt, table

# What the report calls this benchmark.
TITLE = "copy through the window"
# How the whole report's table introduces its figures.
SUMMARY = ("bench/vantrel_drive --copy FORM, each form in a process of its own, from the command to the "
           "clipboard filled, the process's CPU time (all its threads); --copy-tools for the tools; each time "
           "its fastest round, each memory figure its largest")

# The forms: (key, what it is).
FORMS = (
    ("hex_spaced", "Hex sa razmacima"),
    ("hex_joined", "Hex bez razmaka"),
    ("c_array", "C niz"),
    ("python_bytes", "Python bajtovi"),
    ("base64", "Base64"),
    ("text_1250", "Tekst 1250"),
    ("text_1252", "Tekst 1252"),
    ("text_utf8", "Tekst UTF-8"),
)

# The tools on the same bytes: (key, command).
TOOLS = (
    ("xxd_p", "xxd -p"),
    ("xxd_i", "xxd -i"),
    ("base64", "base64 -w 0"),
)

# How much of a tool's CPU time a form may take, and the tools each form is held
# to: every form to xxd -p (the faster xxd, so within xxd -i too), base64 also to
# base64, the one tool that makes the same text.
LIMIT = 0.5
HELD_TO = {key: ("xxd_p", "base64") if key == "base64" else ("xxd_p",) for key, _ in FORMS}
# How much resident memory a copy may add at its peak, as a multiple of its text's size.
MEMORY_LIMIT = 2


def read_figures(work):
    """The figures as a dict, or None when the copy benchmark did not run: of each
    time its fastest round, of each memory figure its largest."""
    f = Path(work) / "copy.txt"
    if not f.exists():
        return None
    values = {}
    for key, value in re.findall(r"^(\w+)=(-?[\d.]+)$", f.read_text(), re.M):
        values.setdefault(key, []).append(float(value))
    return {key: min(v) if key.endswith("_s") else max(v) for key, v in values.items()}


def _ratio(s, form, tool):
    a, b = s.get(f"copy_{form}_cpu_s"), s.get(f"tool_{tool}_cpu_s")
    return None if a is None or not b else a / b


def _ms(v):
    return "-" if v is None else f"{v * 1e3:.1f} ms"


def _kib(v):
    return "-" if v is None else f"{v:,.0f} KiB"


def table_lines(s):
    """The table: each form's CPU and wall time, its ratio to each tool's CPU time,
    its text and the memory it added; then the tools' times."""
    rows = [("16 MiB copied as", "CPU", "wall", "x xxd -p", "x xxd -i", "x base64", "text", "peak added",
             "held after")]
    for key, title in FORMS:
        text = s.get(f"copy_{key}_text_bytes")
        rows.append((title, _ms(s.get(f"copy_{key}_cpu_s")), _ms(s.get(f"copy_{key}_wall_s")),
                     fmt(_ratio(s, key, "xxd_p")), fmt(_ratio(s, key, "xxd_i")), fmt(_ratio(s, key, "base64")),
                     _kib(None if text is None else text / 1024), _kib(s.get(f"copy_{key}_peak_added_kib")),
                     _kib(s.get(f"copy_{key}_held_added_kib"))))
    for key, command in TOOLS:
        rows.append((command, _ms(s.get(f"tool_{key}_cpu_s")), _ms(s.get(f"tool_{key}_wall_s")), "", "", "", "", "",
                     ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the window's process, a tool's): the machine is shared."""
    if s is None:
        return [(None, TITLE)]
    out = []
    names = dict(TOOLS)
    for key, title in FORMS:
        for tool in HELD_TO[key]:
            r = _ratio(s, key, tool)
            out.append((None if r is None else r <= LIMIT,
                        f"copy of 16 MiB as {title} through the window, command to clipboard, within {LIMIT} x "
                        f"{names[tool]}: CPU {fmt(r)} x ({_ms(s.get(f'copy_{key}_cpu_s'))} against "
                        f"{_ms(s.get(f'tool_{tool}_cpu_s'))})"))
    for key, title in FORMS:
        peak, text = s.get(f"copy_{key}_peak_added_kib"), s.get(f"copy_{key}_text_bytes")
        limit = None if text is None else MEMORY_LIMIT * text / 1024
        out.append((None if peak is None or limit is None else peak <= limit,
                    f"resident memory a copy of 16 MiB as {title} adds at its peak: {_kib(peak)} (limit "
                    f"{MEMORY_LIMIT} x its text, {_kib(limit)})"))
    return out


def print_alone(work):
    """The table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
