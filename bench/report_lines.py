"""What the core benchmarks' report modules (bench/*_report.py) share: the
"name=value" lines a benchmark program leaves in the work folder, the ratios and
numbers of their tables and targets, the tables' layout, the PASS/FAIL lines,
and one benchmark's report alone (SEARCH_ONLY=1 and the like)."""

import re
from pathlib import Path


def read_figures(work, name):
    """The figures in the file `name` of the work folder as a dict of floats, or
    None when there is no such file (its benchmark did not run)."""
    f = Path(work) / name
    if not f.exists():
        return None
    return {k: float(v) for k, v in re.findall(r"^(\w+)=(-?[\d.]+)$", f.read_text(), re.M)}


def ratio(s, a, b, kind="cpu"):
    """Run a's time over run b's ("cpu" or "wall"); None when either is missing
    or b's is 0."""
    x, y = s.get(f"{a}_{kind}_s"), s.get(f"{b}_{kind}_s")
    return None if x is None or not y else x / y


def fmt(v, digits=2):
    """`v` with `digits` decimals, or "-" when it is None."""
    return "-" if v is None else f"{v:.{digits}f}"


def within(s, a, b, limit, title):
    """The target that run a's CPU time is at most `limit` times run b's, as
    (ok, text): ok is None when a CPU figure is missing; the text adds the wall
    times' ratio, which must then be there too."""
    r = ratio(s, a, b)
    wall = ratio(s, a, b, "wall")
    return (None if r is None else r <= limit,
            f"{title}: CPU {r:.2f} x (limit {limit}); wall {wall:.2f} x" if r is not None else title)


def table(rows):
    """`rows` of text cells, the first the header, as the lines of a Markdown
    table whose columns are as wide as their widest cell."""
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    line = lambda cells: "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
    out = [line(rows[0]), "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
    out += [line(r) for r in rows[1:]]
    return out


def target_line(ok, text):
    """A target's line: PASS when ok; FAIL when not, and when ok is None (the
    figure is missing), which the line says."""
    return ("PASS" if ok else "FAIL") + ": " + text + ("" if ok is not None else " (not measured)")


def print_alone(title, s, table_lines, targets):
    """Prints one benchmark's table and targets alone: `s` its figures (None when
    it did not run, which fails under `title`), `table_lines` and `targets` its
    module's. Returns the exit status: 1 when a target fails."""
    if s is None:
        print(f"FAIL: {title} (not measured)")
        return 1
    print("\n".join(table_lines(s)))
    print()
    failures = 0
    for ok, text in targets(s):
        print(target_line(ok, text))
        failures += 0 if ok else 1
    print()
    print(f"{failures} target(s) failed" if failures else "all targets pass")
    return 1 if failures else 0
