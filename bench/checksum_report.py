"""The copy's and the checksums' part of the benchmark report: their table and
their targets, from the lines bench/vantrel_checksum_bench leaves in the work
folder (checksum.txt). bench/report.py prints them with the rest, or alone for
CHECKSUM_ONLY=1."""

import report_lines
from report_lines import fmt, ratio, table

# What the report calls this benchmark.
TITLE = "copy and checksums"
# How the whole report's table introduces its figures.
SUMMARY = ("bench/vantrel_checksum_bench; each figure its fastest repetition, the short CRC-32 runs their "
           "median")


def read_figures(work):
    """The figures as a dict, or None when the checksum benchmark did not run."""
    return report_lines.read_figures(work, "checksum.txt")


# Each run: (key, what it is, the key it is compared with or None).
RUNS = (
    ("copy_hex", "16 MiB copied as hex with spaces (read and format)", "xxd"),
    ("xxd", "xxd -p, 16 MiB", None),
    ("form_hex_with_spaces", "16 MiB as hex with spaces (format alone)", None),
    ("form_hex_joined", "16 MiB as hex without spaces", None),
    ("form_c_array", "16 MiB as a C array", None),
    ("form_python_bytes", "16 MiB as Python bytes", None),
    ("form_base64", "16 MiB as base64", None),
    ("form_code_page_text", "16 MiB as code-page text", None),
    ("form_utf8_text", "16 MiB as UTF-8 text", None),
    ("crc32", "1 GiB: CRC-32", "bare_crc32"),
    ("bare_crc32", "1 GiB: bare preads of 2 MiB and crc32_z", None),
    ("sha256", "1 GiB: SHA-256", "sha256sum"),
    ("sha256sum", "1 GiB: sha256sum", None),
    ("xxh3", "1 GiB: XXH3", "xxhsum"),
    ("xxhsum", "1 GiB: xxhsum -H3", None),
    ("all_three", "1 GiB: all three in one pass", None),
    ("sparse_crc32", "100 GiB sparse: CRC-32 (median)", "dense_crc32"),
    ("dense_crc32", "2 MiB dense: CRC-32 (median)", None),
    ("sparse8_xxh3", "8 GiB sparse: XXH3", "sparse8_xxhsum"),
    ("sparse8_xxhsum", "8 GiB sparse: xxhsum -H3", None),
    ("sparse8_sha256", "8 GiB sparse: SHA-256", "sparse8_sha256sum"),
    ("sparse8_sha256sum", "8 GiB sparse: sha256sum", None),
    ("sparse_all", "100 GiB sparse: all three (one run)", None),
)

FORMS = [key for key, _, _ in RUNS if key.startswith("form_")]


def table_lines(s):
    """The table: each run's CPU and wall time, and its ratio to what it is held to."""
    rows = [("copy and checksum figure", "CPU", "wall", "CPU ratio", "wall ratio")]

    def seconds(v):
        if v is None:
            return "-"
        return f"{v * 1e3:.2f} ms" if v < 1 else f"{v:.3f} s"

    for key, title, against in RUNS:
        ratio_title = f"x {against}" if against else ""
        rows.append((title, seconds(s.get(f"{key}_cpu_s")), seconds(s.get(f"{key}_wall_s")),
                     f"{fmt(ratio(s, key, against))} {ratio_title}" if against else "",
                     fmt(ratio(s, key, against, "wall")) if against else ""))
    rows.append(("100 GiB sparse: data bytes / read by CRC-32 / read by all three",
                 f"{s['sparse_data_bytes']:,.0f} / {s['sparse_crc32_bytes_read']:,.0f} / "
                 f"{s['sparse_all_bytes_read']:,.0f}", "", "", ""))
    rows.append(("8 GiB sparse: data bytes / read by XXH3 / read by SHA-256",
                 f"{s['sparse8_data_bytes']:,.0f} / {s['sparse8_xxh3_bytes_read']:,.0f} / "
                 f"{s['sparse8_sha256_bytes_read']:,.0f}", "", "", ""))
    rows.append(("RSS added by all three sums of the 100 GiB sparse file", f"{s['rss_growth_kib']:,.0f} KiB",
                 "", "", ""))
    return table(rows)


def targets(s):
    """(ok, text) for each target; ok is None when a figure is missing. Times are CPU
    times (the job's thread, a tool's process): the machine is shared."""
    if s is None:
        return [(None, TITLE)]
    out = []

    def within(a, b, limit, title):
        out.append(report_lines.within(s, a, b, limit, title))

    within("copy_hex", "xxd", 3, "copy of 16 MiB as hex (read and format) within 3 x xxd -p")
    slowest = max(FORMS, key=lambda k: s.get(f"{k}_wall_s", float("inf")))
    t = s.get(f"{slowest}_wall_s")
    out.append((None if t is None else t < 0.5,
                f"every copy form of 16 MiB well under a second: the slowest, {slowest[5:]}, "
                f"{fmt(t and t * 1e3, 1)} ms wall (limit 500)"))
    within("sha256", "sha256sum", 1.2, "SHA-256 of 1 GiB within 1.2 x sha256sum")
    within("xxh3", "xxhsum", 1.2, "XXH3 of 1 GiB within 1.2 x xxhsum -H3")
    within("crc32", "bare_crc32", 1.2, "CRC-32 of 1 GiB within 1.2 x the bare preads and crc32_z")
    within("sparse_crc32", "dense_crc32", 3, "CRC-32 of the 100 GiB sparse file within 3 x that of a 2 MiB dense file")
    within("sparse8_xxh3", "sparse8_xxhsum", 1.0, "XXH3 of an 8 GiB sparse file within 1.0 x xxhsum -H3")
    within("sparse8_sha256", "sparse8_sha256sum", 1.0, "SHA-256 of an 8 GiB sparse file within 1.0 x sha256sum")
    for key, data, title in (("sparse_crc32_bytes_read", "sparse_data_bytes", "CRC-32 of the 100 GiB sparse file"),
                             ("sparse_all_bytes_read", "sparse_data_bytes",
                              "all three sums of the 100 GiB sparse file"),
                             ("sparse8_xxh3_bytes_read", "sparse8_data_bytes", "XXH3 of the 8 GiB sparse file"),
                             ("sparse8_sha256_bytes_read", "sparse8_data_bytes",
                              "SHA-256 of the 8 GiB sparse file")):
        read, limit = s.get(key), s.get(data)
        # The kernel's count (/proc/self/io), where taken, is held to the same limit.
        io = s.get(key.replace("_bytes_read", "_io_read"))
        reads = [r for r in (read, io) if r is not None]
        ok = None if read is None or limit is None else max(reads) <= limit
        io_text = "" if io is None else f", {fmt(io, 0)} by /proc/self/io"
        out.append((ok, f"{title} reads at most its data: {fmt(read, 0)} bytes{io_text} (limit {fmt(limit, 0)})"))
    growth = s.get("rss_growth_kib")
    out.append((None if growth is None else growth <= 8192,
                f"resident memory added by all three sums of the 100 GiB sparse file: {fmt(growth, 0)} KiB "
                f"(limit 8,192)"))
    return out


def print_alone(work):
    """The table and targets alone; the exit status (1 when a target fails)."""
    return report_lines.print_alone(TITLE, read_figures(work), table_lines, targets)
