"""The save's part of the benchmark report: its table and its targets, from the
lines bench/vantrel_save_bench leaves in the work folder (save.txt).
bench/report.py prints them with the rest, or alone for SAVE_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "save a range"
# How the whole report's table introduces its figures.
SUMMARY = "bench/vantrel_save_bench; the 1 GiB copies: their fastest repetition; the short ones: their median"

MIB = 1 << 20


def read_figures(work):
    """The figures as a dict, or None when the save benchmark did not run."""
    return report_lines.read_figures(work, "save.txt")


def table_lines(s):
    """The table: each copy's CPU and wall time, and what the sparse copy read and allocated."""
    def seconds(v):
        if v is None:
            return "-"
        return f"{v * 1e3:.2f} ms" if v < 1 else f"{v:.3f} s"

    rows = [("save figure", "CPU", "wall", "CPU x cp", "wall x cp")]
    for key, title in (("save", "1 GiB: save (copy, fsync, rename)"), ("cp", "1 GiB: cp"),
                       ("cp_sync", "1 GiB: cp, then sync of the copy")):
        rows.append((title, seconds(s.get(f"{key}_cpu_s")), seconds(s.get(f"{key}_wall_s")),
                     fmt(ratio(s, key, "cp")), fmt(ratio(s, key, "cp", "wall"))))
    rows.append((f"100 GiB sparse: save (median)", seconds(s.get("sparse_cpu_s")), seconds(s.get("sparse_wall_s")),
                 "", ""))
    rows.append((f"{s['dense_size']:,.0f} bytes dense: save (median)", seconds(s.get("dense_cpu_s")),
                 seconds(s.get("dense_wall_s")), "", ""))
    rows.append(("100 GiB sparse: data bytes / read / the copy's size / allocated",
                 f"{s['sparse_data_bytes']:,.0f} / {s['sparse_bytes_read']:,.0f} / {s['sparse_copy_size']:,.0f} / "
                 f"{s['sparse_copy_allocated']:,.0f}", "", "", ""))
    rows.append(("RSS added by the save of the 100 GiB sparse file", f"{s['rss_growth_kib']:,.0f} KiB", "", "", ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the job's thread, cp's process): the machine is shared, and the disk's
    own time for the sync is nobody's CPU."""
    if s is None:
        return [(None, TITLE)]
    out = [report_lines.within(s, "save", "cp", 1.2, "save of 1 GiB within 1.2 x cp"),
           report_lines.within(s, "sparse", "dense", 1.5,
                               "save of the 100 GiB sparse file within 1.5 x the save of its data as a dense file")]
    size, data = s.get("sparse_size"), s.get("sparse_data_bytes")
    copy_size, allocated = s.get("sparse_copy_size"), s.get("sparse_copy_allocated")
    out.append((None if None in (size, data, copy_size, allocated) else copy_size == size and allocated <= data + MIB,
                f"the copy of the 100 GiB sparse file is as long and allocates at most its data + 1 MiB: "
                f"{fmt(allocated, 0)} bytes (data {fmt(data, 0)})"))
    read = s.get("sparse_bytes_read")
    out.append((None if read is None or data is None else read <= data + 1,
                f"the save of the 100 GiB sparse file reads at most its data and its last byte: {fmt(read, 0)} bytes"))
    return out


def print_alone(work):
    """The save's table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
