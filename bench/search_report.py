"""The byte scanner's part of the benchmark report: its table and its targets, from
the lines bench/vantrel_search_bench leaves in the work folder (search.txt).
bench/report.py prints them with the rest, or alone for SEARCH_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "byte search"
# How the whole report's table introduces its figures.
SUMMARY = ("bench/vantrel_search_bench; a pass over 1 GiB: its fastest repetition; the short searches: their "
           "median; ripgrep (rg) and grep: their process's CPU time")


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


# The masks', the expressions' and find all's passes over the 1 GiB file, held to
# the bare reads of their own round: (key, what it is).
SHAPES = (
    ("bare_shapes", "bare preads of 2 MiB (the floor, again)"),
    ("mask", "mask 4D 5A ?? ?? 50 FF, forward"),
    ("mask_backward", "mask 4D 5A ?? ?? 50 FF, backward"),
    ("expr_literal", "expression Vq7#kZ[0-9]{2}!, forward"),
    ("expr_literal_backward", "expression Vq7#kZ[0-9]{2}!, backward"),
    ("rg_literal", "rg -c -a, the same expression"),
    ("expr_class", "expression [\\x80-\\xff]{8}PE\\x00\\x00, forward"),
    ("expr_class_backward", "expression [\\x80-\\xff]{8}PE\\x00\\x00, backward"),
    ("rg_class", "rg -c -a, the same expression"),
    ("find_all", "find all of one byte (41), to the limit"),
)

# The stops measured about 50 ms into a pass over the 1 GiB file: (key, what).
STOPS = (
    ("stop_mask", "search for the mask"),
    ("stop_literal", "search for the literal-led expression"),
    ("stop_class", "search for the class-heavy expression"),
    ("stop_find_all", "find all of one byte"),
    ("stop_find_all_expr", "find all of the literal-led expression"),
)


def _find_all_memory_limit_kib(s):
    """The memory find all may add: 16 MiB and 16 bytes a match listed."""
    return 16384 + 16 * s["find_all_matches"] / 1024


def _sparse_reads(s):
    """(key, what, limit) for the bytes each shape's pass reads of the sparse file:
    a mask reads its data and up to its length of hole at each edge, an
    expression and find all of one byte the data alone (the file's last byte at
    most once more)."""
    data = s["sparse_data_bytes"]
    edges = s["sparse_hole_edges"]
    return (
        ("sparse_mask_bytes_read", "mask, forward", data + 2 * s["mask_length"] * edges),
        ("sparse_mask_backward_bytes_read", "mask, backward", data + 2 * s["mask_length"] * edges),
        ("sparse_expr_bytes_read", "class-heavy expression, forward", data + 1),
        ("sparse_expr_backward_bytes_read", "class-heavy expression, backward", data + 1),
        ("sparse_find_all_bytes_read", "find all of one byte", data + 1),
        ("sparse_find_all_expr_bytes_read", "find all of the class-heavy expression", data + 1),
    )


def table_lines(s):
    """The table: each figure with its CPU and wall time and its ratio to the bare reads."""
    rows = [("search figure", "CPU", "wall", "CPU x bare", "wall x bare")]
    for key, title in SEARCHES:
        rows.append((f"1 GiB: {title}", fmt(s.get(f"{key}_cpu_s"), 3) + " s", fmt(s.get(f"{key}_wall_s"), 3) + " s",
                     fmt(ratio(s, key, "bare")), fmt(ratio(s, key, "bare", "wall"))))
    for key, title in SHAPES:
        rows.append((f"1 GiB: {title}", fmt(s.get(f"{key}_cpu_s"), 3) + " s", fmt(s.get(f"{key}_wall_s"), 3) + " s",
                     fmt(ratio(s, key, "bare_shapes")), fmt(ratio(s, key, "bare_shapes", "wall"))))
    for key, title in (("sparse", "100 GiB sparse, forward"), ("sparse_backward", "100 GiB sparse, backward"),
                       ("dense", "2 MiB dense, forward"), ("dense_backward", "2 MiB dense, backward")):
        rows.append((title, fmt(s.get(f"{key}_cpu_s", 0) * 1e6, 0) + " us",
                     fmt(s.get(f"{key}_wall_s", 0) * 1e6, 0) + " us", "", ""))
    rows.append(("100 GiB sparse: bytes read forward / backward",
                 f"{s['sparse_bytes_read']:,.0f} / {s['sparse_backward_bytes_read']:,.0f}", "", "", ""))
    rows.append(("100 GiB sparse: data bytes, hole edges",
                 f"{s['sparse_data_bytes']:,.0f}, {s['sparse_hole_edges']:.0f}", "", "", ""))
    rows.append(("RSS added by a 1 GiB search", f"{s['rss_growth_kib']:,.0f} KiB", "", "", ""))
    if "find_all_matches" in s:
        rows.append(("find all of one byte in 1 GiB: matches listed, limit reached, bytes read",
                     f"{s['find_all_matches']:,.0f}, {'yes' if s['find_all_limit_reached'] else 'no'}, "
                     f"{s['find_all_bytes_read']:,.0f}", "", "", ""))
        rows.append(("  RSS it added (peak)", f"{s['find_all_rss_growth_kib']:,.0f} KiB", "", "", ""))
        rows.append(("compile: literal-led / class-heavy expression / a.{10000}b",
                     f"{s['compile_literal_ms']:.2f} / {s['compile_class_ms']:.2f} / "
                     f"{s['compile_long_ms']:.0f} ms", "", "", ""))
        for key, title in STOPS:
            rows.append((f"stop 50 ms into a {title}: request_stop to return, most / median",
                         f"{s[key + '_most_ms']:.2f} / {s[key + '_median_ms']:.2f} ms", "", "", ""))
        for key, title, _ in _sparse_reads(s):
            rows.append((f"100 GiB sparse: bytes read by a {title}", f"{s[key]:,.0f}", "", "", ""))
        for key, title in (("sparse_expr", "100 GiB sparse, class-heavy expression, forward"),
                           ("sparse_expr_backward", "100 GiB sparse, class-heavy expression, backward")):
            rows.append((title, fmt(s.get(f"{key}_cpu_s", 0) * 1e6, 0) + " us",
                         fmt(s.get(f"{key}_wall_s", 0) * 1e6, 0) + " us", "", ""))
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

    # Masks, expressions and find all.
    within("mask", "bare_shapes", 1.4,
           "search for an absent 6-byte mask with 2 unknown bytes in 1 GiB within 1.4 x the bare preads")
    within("expr_literal", "bare_shapes", 2.0,
           "search for an absent literal-led expression in 1 GiB within 2 x the bare preads")
    within("expr_literal", "rg_literal", 1.0, "search for an absent literal-led expression in 1 GiB within 1.0 x rg -c -a")
    within("expr_class", "bare_shapes", 2.0,
           "search for an absent class-heavy expression in 1 GiB within 2 x the bare preads")
    within("expr_class", "rg_class", 1.0, "search for an absent class-heavy expression in 1 GiB within 1.0 x rg -c -a")
    if "find_all_rss_growth_kib" in s:
        growth, limit = s["find_all_rss_growth_kib"], _find_all_memory_limit_kib(s)
        out.append((growth <= limit, f"resident memory added by find all of one byte in 1 GiB "
                                     f"({s['find_all_matches']:,.0f} matches): {growth:,.0f} KiB "
                                     f"(limit 16 MiB and 16 bytes a match: {limit:,.0f})"))
        for key, title, limit in _sparse_reads(s):
            out.append((s[key] <= limit, f"{title} over the 100 GiB sparse file reads only its data: "
                                         f"{s[key]:,.0f} bytes (limit {limit:,.0f})"))
    else:
        out.append((None, "find all and the sparse file's reads by masks and expressions"))
    for key, title in STOPS:
        under(key + "_most_ms", 100, f"{title} stopped 50 ms into 1 GiB: request_stop to return")
    return out


def print_alone(work):
    """The search's table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
