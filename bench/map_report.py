"""The file map's part of the benchmark report: its table and its targets, from
the lines bench/vantrel_map_bench leaves in the work folder (map.txt).
bench/report.py prints them with the rest, or alone for MAP_ONLY=1."""

import report_lines
from report_lines import ratio, table

# What the report calls this benchmark.
TITLE = "file map"
# How the whole report's table introduces its figures.
SUMMARY = "bench/vantrel_map_bench; a pass over 1 GiB: its fastest repetition; the first pictures: their median"

GIB = 1 << 30


def read_figures(work):
    """The figures as a dict, or None when the map benchmark did not run."""
    return report_lines.read_figures(work, "map.txt")


def _fmt(v, digits=3):
    return "-" if v is None else f"{v:,.{digits}f}"


def _gib_per_s(m, key, kind):
    t = m.get(f"{key}_{kind}_s")
    return None if not t else m["dense_size"] / GIB / t


def table_lines(m):
    """The table: each job's time, what it read, and the refinement's speed."""
    rows = [("map figure", "CPU", "wall", "bytes read", "GiB/s (CPU / wall)")]
    for key, title, size_key in (
            ("sample_dense", "first picture, 1 GiB dense", "dense_size"),
            ("sample_sparse", "first picture, 100 GiB sparse", "sparse_size"),
            ("reference", "1 GiB: the same preads and a plain four-table histogram", None),
            ("refine_dense", "1 GiB: refinement", None),
            ("refine_sparse", "100 GiB sparse: refinement", None)):
        read = m.get(f"{key}_bytes_read")
        speed = ""
        if key in ("reference", "refine_dense"):
            speed = f"{_fmt(_gib_per_s(m, key, 'cpu'), 2)} / {_fmt(_gib_per_s(m, key, 'wall'), 2)}"
            read = m.get("dense_size") if key == "reference" else read
        rows.append((title, _fmt(m.get(f"{key}_cpu_s")) + " s", _fmt(m.get(f"{key}_wall_s")) + " s",
                     "-" if read is None else f"{read:,.0f}", speed))
    rows.append(("100 GiB sparse: data bytes", "", "", f"{m['sparse_data_bytes']:,.0f}", ""))
    rows.append((f"RSS added by the map of 100 GiB ({m['bins']:.0f} bins), both jobs",
                 f"{m['sparse_rss_growth_kib']:,.0f} KiB", "", "", ""))
    rows.append(("RSS added by the refinement of 1 GiB", f"{m['dense_rss_growth_kib']:,.0f} KiB", "", "", ""))
    return table(rows)


def targets(m):
    """(ok, text) for each target; ok is None when a figure is missing. The first
    pictures are held to wall time, what a user waits; the refinement's ratio to
    CPU time (the job's thread): the machine is shared."""
    if m is None:
        return [(None, TITLE)]
    out = []
    for key, title in (("sample_sparse", "100 GiB sparse"), ("sample_dense", "1 GiB dense")):
        wall, read = m.get(f"{key}_wall_s"), m.get(f"{key}_bytes_read")
        out.append((None if wall is None else wall <= 1.0,
                    f"first picture of the map of the {title} file, warm: {_fmt(wall)} s wall (limit 1), "
                    f"{_fmt(read, 0)} bytes read"))
    r, wall = ratio(m, "refine_dense", "reference"), ratio(m, "refine_dense", "reference", "wall")
    out.append((None if r is None else r <= 1.3,
                f"refinement of the map of 1 GiB within 1.3 x the same preads with a plain four-table histogram: "
                f"CPU {_fmt(r, 2)} x, wall {_fmt(wall, 2)} x; {_fmt(_gib_per_s(m, 'refine_dense', 'cpu'), 2)} GiB/s"))
    read, data = m.get("refine_sparse_bytes_read"), m.get("sparse_data_bytes")
    out.append((None if read is None or data is None else read <= data,
                f"refinement of the map of the 100 GiB sparse file reads at most its data: {_fmt(read, 0)} bytes "
                f"(data {_fmt(data, 0)})"))
    growth = m.get("sparse_rss_growth_kib")
    out.append((None if growth is None else growth < 4096,
                f"resident memory added by the map of the 100 GiB file, read buffer included: "
                f"{_fmt(growth, 0)} KiB (limit 4,096)"))
    return out


def print_alone(work):
    """The map's table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
