"""The comparison of two files' part of the benchmark report: its table and its
targets, from the lines bench/vantrel_compare_bench leaves in the work folder
(compare.txt). bench/report.py prints them with the rest, or alone for
COMPARE_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "comparison of two files"
# How the whole report's table introduces its figures.
SUMMARY = ("bench/vantrel_compare_bench; a pass over 1 GiB: its fastest repetition; the short scans: "
           "their median")

# A file system's block: what a scan may read of each data extent of a sparse file
# on top of its data.
FS_BLOCK = 4096
# What a scan may read of each file to find a difference in its first 16 KiB: its
# first read.
NEAR_READ_LIMIT = 16384


def read_figures(work):
    """The figures as a dict, or None when the comparison benchmark did not run."""
    return report_lines.read_figures(work, "compare.txt")


def _read_limit(s):
    """Bytes a scan of the sparse pair may read of each file: its data and one
    block per data extent."""
    return s["sparse_data_bytes"] + FS_BLOCK * s["sparse_extents"]


# The runs over the 1 GiB pairs: (key, yardstick, what it is).
RUNS = (
    ("bare", None, "identical: bare preads of 2 MiB of both + memcmp (the floor)"),
    ("scan", "bare", "identical: next difference over the whole pair"),
    ("cmp", "bare", "identical: cmp"),
    ("bare_to_difference", None, "a difference at 512 MiB: the bare loop up to it"),
    ("scan_to_difference", "bare_to_difference", "a difference at 512 MiB: next difference from 0"),
    ("count", "bare", "every other byte differs: the summary's count"),
)


def table_lines(s):
    """The table: each figure with its CPU and wall time and its ratio to its yardstick."""
    rows = [("comparison figure", "CPU", "wall", "CPU x floor", "wall x floor")]
    for key, floor, title in RUNS:
        rows.append((f"1 GiB: {title}", fmt(s.get(f"{key}_cpu_s"), 3) + " s", fmt(s.get(f"{key}_wall_s"), 3) + " s",
                     fmt(floor and ratio(s, key, floor)), fmt(floor and ratio(s, key, floor, "wall"))))
    for key, title in (("sparse", "100 GiB sparse pair, next difference"),
                       ("dense", "2 MiB dense pair, next difference")):
        rows.append((title, fmt(s.get(f"{key}_cpu_s", 0) * 1e6, 0) + " us",
                     fmt(s.get(f"{key}_wall_s", 0) * 1e6, 0) + " us", "", ""))
    rows.append((f"a difference at offset {s['near_difference_at']:,.0f}: bytes read of A / B",
                 f"{s['near_bytes_read_a']:,.0f} / {s['near_bytes_read_b']:,.0f}", "", "", ""))
    rows.append(("100 GiB sparse: bytes read of A / B",
                 f"{s['sparse_bytes_read_a']:,.0f} / {s['sparse_bytes_read_b']:,.0f}", "", "", ""))
    rows.append(("100 GiB sparse: data bytes, data extents",
                 f"{s['sparse_data_bytes']:,.0f}, {s['sparse_extents']:.0f}", "", "", ""))
    rows.append(("every other byte: differing bytes, runs",
                 f"{s['count_differing_bytes']:,.0f}, {s['count_differing_runs']:,.0f}", "", "", ""))
    rows.append(("RSS added by counting 1 GiB", f"{s['count_rss_growth_kib']:,.0f} KiB", "", "", ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the scan's thread, cmp's process): the machine is shared; the one wall
    time is the user's wait for a difference at 512 MiB."""
    if s is None:
        return [(None, TITLE)]
    out = []

    def within(a, b, limit, title):
        out.append(report_lines.within(s, a, b, limit, title))

    within("scan", "bare", 1.25, "next difference over two identical 1 GiB files within 1.25 x the bare loop")
    within("scan", "cmp", 0.5, "next difference over two identical 1 GiB files at most 0.5 x cmp")
    found = s.get("scan_to_difference_wall_s")
    out.append((None if found is None else found < 1.0,
                f"a difference at 512 MiB found in under 1 s: {found:.3f} s wall" if found is not None
                else "a difference at 512 MiB found in under 1 s"))
    within("scan_to_difference", "bare_to_difference", 1.25,
           "a difference at 512 MiB found within 1.25 x the bare loop to it")
    near = max(s["near_bytes_read_a"], s["near_bytes_read_b"])
    out.append((near <= NEAR_READ_LIMIT,
                f"a difference at offset {s['near_difference_at']:,.0f} found reading at most "
                f"{NEAR_READ_LIMIT:,} bytes of each file: {near:,.0f}"))
    limit = _read_limit(s)
    read = max(s["sparse_bytes_read_a"], s["sparse_bytes_read_b"])
    out.append((read <= limit, f"next difference of the 100 GiB sparse pair reads at most each file's data and "
                               f"one block per data extent: {read:,.0f} bytes (limit {limit:,.0f})"))
    within("sparse", "dense", 3, "next difference of the 100 GiB sparse pair within 3 x that of a 2 MiB dense pair")
    growth = s["count_rss_growth_kib"]
    out.append((growth <= 16384, f"resident memory added by counting the differences of two 1 GiB files: "
                                 f"{growth:,.0f} KiB (limit 16,384); the count took {s['count_cpu_s']:.3f} s CPU"))
    within("count", "bare", 1.5, "counting two 1 GiB files that differ in every other byte within 1.5 x the bare loop")
    return out


def print_alone(work):
    """The comparison's table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
