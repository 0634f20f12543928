"""The strings' part of the benchmark report: its table and its targets, from the
lines bench/vantrel_strings_bench leaves in the work folder (strings.txt).
bench/report.py prints them with the rest, or alone for STRINGS_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "strings"
# How the whole report's table introduces its figures.
SUMMARY = "bench/vantrel_strings_bench; a pass over 1 GiB: its fastest repetition; the sparse file: its median"

MIB = 1 << 20


def read_figures(work):
    """The figures as a dict, or None when the strings benchmark did not run."""
    return report_lines.read_figures(work, "strings.txt")


# The runs over the 1 GiB file: (key, what it is).
RUNS = (
    ("bare", "bare preads of 2 MiB (the floor)"),
    ("ascii", "ASCII, 4 or more, every string told in batches"),
    ("ascii_kept", "the same, every string kept in the result"),
    ("list_alone", "a list of as many strings filled alone (fresh memory)"),
    ("strings", "strings -a -n 4"),
    ("utf16", "UTF-16 both ways, both parities, 4 or more"),
    ("pane", "the pane's request: 1250 and UTF-16, stopped at 1,000,000"),
)


def table_lines(s):
    """The table: each run's CPU and wall time and its ratio to the bare reads."""
    rows = [("strings figure", "CPU", "wall", "CPU x bare", "wall x bare")]
    for key, title in RUNS:
        rows.append((f"1 GiB: {title}", fmt(s.get(f"{key}_cpu_s"), 3) + " s", fmt(s.get(f"{key}_wall_s"), 3) + " s",
                     fmt(ratio(s, key, "bare")), fmt(ratio(s, key, "bare", "wall"))))
    rows.append(("1 GiB: strings found in ASCII / by strings -a -n 4 / in UTF-16",
                 f"{s['ascii_strings']:,.0f} / {s['tool_strings']:,.0f} / {s['utf16_strings']:,.0f}", "", "", ""))
    rows.append(("1 GiB: the pane's request stopped after (strings, bytes)",
                 f"{s['pane_strings']:,.0f}, {s['pane_listed_to']:,.0f}", "", "", ""))
    rows.append(("100 GiB sparse: the pane's request (median)", fmt(s.get("sparse_cpu_s", 0) * 1e6, 0) + " us",
                 fmt(s.get("sparse_wall_s", 0) * 1e6, 0) + " us", "", ""))
    rows.append(("100 GiB sparse: data bytes / bytes read",
                 f"{s['sparse_data_bytes']:,.0f} / {s['sparse_bytes_read']:,.0f}", "", "", ""))
    rows.append(("RSS added by the ASCII pass that keeps every string", f"{s['rss_growth_kib']:,.0f} KiB", "", "", ""))
    rows.append((f"stop during a pass in UTF-16: request_stop to return, most / median ({s['stop_runs']:.0f} runs)",
                 f"{s['stop_most_ms']:.2f} / {s['stop_median_ms']:.2f} ms", "", "", ""))
    return table(rows)


def memory_limit_kib(s):
    """16 MiB and 16 bytes a string kept, in KiB."""
    return 16 * 1024 + 16 * s["ascii_strings"] / 1024


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the job's thread, the tool's process): the machine is shared."""
    if s is None:
        return [(None, TITLE)]
    out = [report_lines.within(s, "ascii", "bare", 1.3,
                               "ASCII strings of 1 GiB of random bytes, told in batches, within 1.3 x the bare preads"),
           report_lines.within(s, "ascii", "strings", 1.0,
                               "ASCII strings of 1 GiB of random bytes, told in batches, within 1.0 x strings -a -n 4")]
    found, tool = s.get("ascii_strings"), s.get("tool_strings")
    out.append((None if found is None or tool is None else found == tool,
                f"as many ASCII strings of 4 or more as strings -a -n 4 prints: {fmt(found, 0)} and {fmt(tool, 0)}"))
    growth = s.get("rss_growth_kib")
    out.append((None if growth is None else growth <= memory_limit_kib(s),
                f"resident memory added by the pass that keeps {fmt(found, 0)} strings: {fmt(growth, 0)} KiB "
                f"(limit 16 MiB + 16 bytes a string: {memory_limit_kib(s):,.0f} KiB)"))
    most, runs, cancelled = s.get("stop_most_ms"), s.get("stop_runs"), s.get("stop_cancelled")
    out.append((None if most is None else most <= 100 and cancelled == runs,
                f"a stop ends the job within 100 ms: the longest of {fmt(runs, 0)} {fmt(most)} ms, "
                f"{fmt(cancelled, 0)} cancelled"))
    read, data = s.get("sparse_bytes_read"), s.get("sparse_data_bytes")
    out.append((None if read is None or data is None else read <= data + 1,
                f"the strings of the 100 GiB sparse file read at most its data and its last byte: {fmt(read, 0)} "
                f"bytes (data {fmt(data, 0)})"))
    return out


def print_alone(work):
    """The strings' table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
