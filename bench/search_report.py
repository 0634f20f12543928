"""The byte scanner's part of the benchmark report: its table and its targets, from
the lines bench/vantrel_search_bench leaves in the work folder (search.txt).
bench/report.py prints them with the rest, or alone for SEARCH_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "byte search"
# How the whole report's table introduces its figures.
SUMMARY = "bench/vantrel_search_bench; a pass over 1 GiB: its fastest repetition; the short searches: their median"


def read_figures(work):
    """The figures as a dict, or None when the search benchmark did not run."""
    return report_lines.read_figures(work, "search.txt")


def _read_limit(s):
    """Bytes a search of the sparse file may read: its data, and twice the
    pattern's length at each edge between data and hole."""
    return s["sparse_data_bytes"] + 2 * s["pattern_length"] * s["sparse_hole_edges"]


# The searches over the 1 GiB file: (key, what it is).
SEARCHES = (
    ("bare", "bare preads of 2 MiB (the floor)"),
    ("grep", "LC_ALL=C grep -c -F -a, 8 bytes"),
    ("grep_i", "LC_ALL=C grep -c -F -a -i, 8 letters"),
    ("exact", "exact 8 bytes, forward"),
    ("exact_backward", "exact 8 bytes, backward"),
    ("one_byte", "1 byte, forward"),
    ("one_byte_backward", "1 byte, backward"),
    ("folded", "8 letters, case-insensitive (1252), forward"),
    ("folded_backward", "8 letters, case-insensitive (1252), backward"),
)


def table_lines(s):
    """The table: each figure with its CPU and wall time and its ratio to the bare reads."""
    rows = [("search figure", "CPU", "wall", "CPU x bare", "wall x bare")]
    for key, title in SEARCHES:
        rows.append((f"1 GiB: {title}", fmt(s.get(f"{key}_cpu_s"), 3) + " s", fmt(s.get(f"{key}_wall_s"), 3) + " s",
                     fmt(ratio(s, key, "bare")), fmt(ratio(s, key, "bare", "wall"))))
    for key, title in (("sparse", "100 GiB sparse, forward"), ("sparse_backward", "100 GiB sparse, backward"),
                       ("dense", "2 MiB dense, forward"), ("dense_backward", "2 MiB dense, backward")):
        rows.append((title, fmt(s.get(f"{key}_cpu_s", 0) * 1e6, 0) + " us",
                     fmt(s.get(f"{key}_wall_s", 0) * 1e6, 0) + " us", "", ""))
    rows.append(("100 GiB sparse: bytes read forward / backward",
                 f"{s['sparse_bytes_read']:,.0f} / {s['sparse_backward_bytes_read']:,.0f}", "", "", ""))
    rows.append(("100 GiB sparse: data bytes, hole edges",
                 f"{s['sparse_data_bytes']:,.0f}, {s['sparse_hole_edges']:.0f}", "", "", ""))
    rows.append(("RSS added by a 1 GiB search", f"{s['rss_growth_kib']:,.0f} KiB", "", "", ""))
    if "setup_matcher_ms" in s:
        n = f"{s['longest_pattern_bytes']:,.0f}"
        rows.append((f"set-up of {n} letters ignoring case: byte_pattern / matcher",
                     f"{s['setup_pattern_ms']:.2f} / {s['setup_matcher_ms']:.2f} ms", "", "", ""))
        rows.append((f"stop during that set-up: request_stop to return, most / median",
                     f"{s['stop_setup_most_ms']:.2f} / {s['stop_setup_median_ms']:.2f} ms", "", "", ""))
        rows.append((f"  runs cancelled / before any read",
                     f"{s['stop_setup_cancelled']:.0f} / {s['stop_setup_before_reads']:.0f} of "
                     f"{s['stop_setup_runs']:.0f}", "", "", ""))
        rows.append((f"stop while 4 MiB of near matches of it are searched, most / median",
                     f"{s['stop_near_most_ms']:.2f} / {s['stop_near_median_ms']:.2f} ms", "", "", ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the search's thread, grep's process): the machine is shared."""
    if s is None:
        return [(None, TITLE)]
    out = []

    def within(a, b, limit, title):
        out.append(report_lines.within(s, a, b, limit, title))

    within("exact", "grep", 1.0, "search for an absent 8-byte pattern in 1 GiB within 1.0 x grep -c -F -a")
    within("folded", "grep_i", 1.0,
           "case-insensitive search for 8 absent letters in 1 GiB within 1.0 x grep -c -F -a -i")
    within("exact", "bare", 1.6, "search for an absent 8-byte pattern in 1 GiB within 1.6 x the bare preads")
    within("one_byte", "bare", 1.6, "search for an absent byte in 1 GiB within 1.6 x the bare preads")
    within("folded", "bare", 1.6, "case-insensitive search for 8 absent letters in 1 GiB within 1.6 x the bare preads")
    limit = _read_limit(s)
    read = max(s["sparse_bytes_read"], s["sparse_backward_bytes_read"])
    out.append((read <= limit, f"search of the 100 GiB sparse file reads at most its data and 2 x the pattern's "
                               f"length per hole edge: {read:,.0f} bytes (limit {limit:,.0f})"))
    within("sparse", "dense", 3, "search of the 100 GiB sparse file within 3 x that of a 2 MiB dense file")
    growth = s["rss_growth_kib"]
    out.append((growth <= 8192, f"resident memory added by a search of 1 GiB: {growth:,.0f} KiB (limit 8,192)"))

    # The longest pattern: what the user waits for before the search reads, and
    # for a stop to take effect.
    def under(key, limit, title):
        v = s.get(key)
        out.append((None if v is None else v <= limit, f"{title}: {v:.2f} ms (limit {limit})" if v is not None
                    else title))

    if "setup_pattern_ms" in s and "setup_matcher_ms" in s:
        s["setup_ms"] = s["setup_pattern_ms"] + s["setup_matcher_ms"]
    under("setup_ms", 100, "set-up of the longest pattern (65,536 letters ignoring case: byte_pattern and matcher)")
    under("stop_setup_most_ms", 100, "search stopped during the set-up of the longest pattern: request_stop to return")
    under("stop_near_most_ms", 100,
          "search stopped while a read full of near matches of the longest pattern is searched: request_stop to return")
    return out


def print_alone(work):
    """The search's table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
