"""The marks' part of the benchmark report: its table and its targets, from the
lines bench/vantrel_marks_bench leaves in the work folder (marks.txt).
bench/report.py prints them with the rest, or alone for MARKS_ONLY=1."""

import report_lines
from report_lines import fmt, table

# What the report calls this benchmark.
TITLE = "marks"
# How the whole report's table introduces its figures.
SUMMARY = ("bench/vantrel_marks_bench; each call's slowest (CPU clock) and median (wall clock) of 10,000 or 1,000, "
           "the paste and copy their fastest")


def read_figures(work):
    """The figures as a dict, or None when the marks benchmark did not run."""
    return report_lines.read_figures(work, "marks.txt")


CALLS = (
    ("next", "next mark from a random cursor"),
    ("previous", "previous mark from a random cursor"),
    ("page_marks", "the marks on a page of 256 bytes"),
    ("add_front", "add a mark before all others"),
    ("remove_front", "remove the first mark"),
)


def table_lines(s):
    """The table: each call's slowest and median time, the paste's and copy's, memory."""
    n = f"{s['marks']:,.0f}"
    rows = [(f"marks figure ({n} marks)", "slowest (CPU)", "median (wall)")]
    for key, title in CALLS:
        rows.append((title, fmt(s.get(f"{key}_most_us"), 2) + " us", fmt(s.get(f"{key}_median_us"), 2) + " us"))
    rows.append((f"paste of {n}: parse / add to the set", f"{fmt(s.get('parse_ms'))} / {fmt(s.get('add_all_ms'))} ms",
                 ""))
    rows.append((f"copy of {n} as text", f"{fmt(s.get('copy_ms'))} ms", ""))
    rows.append(("RSS added by the set / at the paste's peak",
                 f"{s['set_rss_growth_kib']:,.0f} / {s['paste_peak_rss_growth_kib']:,.0f} KiB", ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing."""
    if s is None:
        return [(None, TITLE)]
    out = []
    for key, title in (("next", "next mark"), ("previous", "previous mark")):
        most = s.get(f"{key}_most_us")
        out.append((None if most is None else most <= 1000,
                    f"{title} among {fmt(s.get('marks'), 0)} marks within 1 ms: slowest of 10,000 calls "
                    f"{fmt(most, 2)} us of CPU"))
    for key, title in (("set_rss_growth_kib", "held by the set"), ("paste_peak_rss_growth_kib", "at the paste's peak")):
        kib = s.get(key)
        out.append((None if kib is None else kib <= 16 * 1024,
                    f"{fmt(s.get('marks'), 0)} marks in at most 16 MiB, {title}: {fmt(kib, 0)} KiB"))
    return out


def print_alone(work):
    """The marks' table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
