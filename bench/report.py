#!/usr/bin/env python3
"""Prints the benchmark table and one PASS/FAIL line per target, from the files
that scripts/bench.sh leaves in its work folder. Exits 1 when a target fails."""

import json
import os
import re
import sys
from pathlib import Path

import search_report

work = Path(sys.argv[1])

# SEARCH_ONLY=1 scripts/bench.sh: the byte scanner's table and targets alone.
if len(sys.argv) > 2 and sys.argv[2] == "--search-only":
    sys.exit(search_report.print_alone(work))

labels = sys.argv[2].split(",")        # file labels, in column order
small, large = sys.argv[3], sys.argv[4]  # the labels the targets compare
# The sizes the per-size targets hold for; other columns are there to explain.
target_labels = sys.argv[5].split(",") if len(sys.argv) > 5 else labels

# Google Benchmark: the median of the repetitions, or the single run.
runs = {}
for b in json.loads((work / "bench.json").read_text())["benchmarks"]:
    name = b.get("run_name", b["name"])
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("error_occurred"):
        runs[name] = {"error": b.get("error_message", "error")}
        continue
    runs[name] = b


def bench(kind, label, field="cpu_time"):
    run = runs.get(f"{kind}/{label}")
    if run is None or "error" in run:
        return None
    return float(run[field])


# The driver's memory lines: rss_before_open_kib=.. rss_after_open_kib=.. peak_kib=..
memory = {}
for label in labels:
    f = work / f"memory-{label}.txt"
    if f.exists():
        memory[label] = {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", f.read_text())}


def strace_counts(path, viewed):
    """Calls per system call in a trace made with `strace -f -C -y`: all of them
    (from the summary), and those on the viewed file (by its name or a descriptor
    of it)."""
    every, on_file = {}, {}
    summary = False
    for line in Path(path).read_text().splitlines():
        if line.startswith("% time"):
            summary = True
            continue
        fields = line.split()
        if summary:
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                every[fields[-1]] = every.get(fields[-1], 0) + int(fields[3])
            continue
        m = re.match(r"\d+\s+(\w+)\((.*)", line)
        if m and (f"<{viewed}>" in m.group(2) or f'"{viewed}"' in m.group(2)):
            on_file[m.group(1)] = on_file.get(m.group(1), 0) + 1
    return every, on_file


def per_change(label, kind):
    """System calls per page change: the run with N changes less the run with
    none. Returns (all calls, calls on the viewed file), each by name."""
    base, runf = work / f"strace-{label}-none.txt", work / f"strace-{label}-{kind}.txt"
    if not (base.exists() and runf.exists()):
        return None
    n = int((work / "strace-changes.txt").read_text())
    viewed = os.path.realpath(work / label)
    (a_all, a_file), (b_all, b_file) = strace_counts(base, viewed), strace_counts(runf, viewed)
    diff = lambda a, b: {k: (b.get(k, 0) - a.get(k, 0)) / n for k in set(a) | set(b) if b.get(k, 0) != a.get(k, 0)}
    return diff(a_all, b_all), diff(a_file, b_file)


READS = ("read", "pread64", "readv", "preadv", "preadv2")


def fmt(v, digits=1):
    if v is None:
        return "-"
    if isinstance(v, str):
        return v
    if abs(v) >= 1000:
        return f"{v:,.0f}"
    return f"{v:.{digits}f}"


def calls_text(calls):
    parts = [f"{k} {v:g}" for k, v in sorted(calls.items(), key=lambda kv: (-kv[1], kv[0])) if abs(v) >= 0.005]
    return ", ".join(parts) if parts else "none"


def file_calls_text(change):
    return "-" if change is None else calls_text(change[1])


def all_calls_text(change):
    return "-" if change is None else calls_text(change[0])


def file_total(change):
    return None if change is None else sum(change[1].values())


def all_total(change):
    return None if change is None else sum(change[0].values())


def file_reads(change):
    return None if change is None else sum(change[1].get(k, 0) for k in READS)


rows = []


def row(name, values):
    rows.append([name] + values)


def each(fn):
    return [fn(l) for l in labels]


def baseline(label):
    r, g = bench("bare_read", label), bench("grid_repaint", label)
    return None if r is None or g is None else r + g


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


row("open: wall us", each(lambda l: fmt(bench("open", l, "real_time"))))
row("open: CPU us", each(lambda l: fmt(bench("open", l))))
row("open: page reads", each(lambda l: fmt(bench("open", l, "reads"), 0)))
row("RSS before open KiB", each(lambda l: fmt(memory.get(l, {}).get("rss_before_open_kib"), 0)))
row("RSS after open KiB", each(lambda l: fmt(memory.get(l, {}).get("rss_after_open_kib"), 0)))
row("RSS growth by the open KiB", each(lambda l: fmt(
    memory[l]["rss_after_open_kib"] - memory[l]["rss_before_open_kib"], 0) if l in memory else "-"))
row("peak RSS KiB", each(lambda l: fmt(memory.get(l, {}).get("peak_kib"), 0)))
row("bare pread 256 B: CPU us", each(lambda l: fmt(bench("bare_read", l), 3)))
row("grid repaint: CPU us", each(lambda l: fmt(bench("grid_repaint", l))))
row("  heap blocks, all 256 cells", each(lambda l: fmt(bench("grid_repaint", l, "blocks_all_cells"), 1)))
row("  heap blocks, one cell", each(lambda l: fmt(bench("grid_repaint", l, "blocks_one_cell"), 1)))
row("baseline (read + repaint) us", each(lambda l: fmt(baseline(l))))
row("page change before last: CPU us", each(lambda l: fmt(bench("page_change_before_last", l))))
row("  page reads (counter)", each(lambda l: fmt(bench("page_change_before_last", l, "reads"), 2)))
row("  system calls on the file", each(lambda l: fmt(file_total(per_change(l, "before-last")), 2)))
row("  system calls in all", each(lambda l: fmt(all_total(per_change(l, "before-last")), 2)))
row("  ratio to baseline", each(lambda l: fmt(ratio(bench("page_change_before_last", l), baseline(l)), 2)))
row("page change to last: CPU us", each(lambda l: fmt(bench("page_change_last", l))))
row("  page reads (counter)", each(lambda l: fmt(bench("page_change_last", l, "reads"), 0)))
row("  system calls on the file", each(lambda l: fmt(file_total(per_change(l, "last")), 2)))
row("  system calls in all", each(lambda l: fmt(all_total(per_change(l, "last")), 2)))
row("  ratio to baseline", each(lambda l: fmt(ratio(bench("page_change_last", l), baseline(l)), 2)))
row("selector items", each(lambda l: fmt(bench("selector_fill", l, "items"), 0)))
for op, title in (("fill", "fill"), ("popup", "open popup"), ("jump_last", "jump to last"), ("search", "typed search")):
    row(f"selector {title}: CPU us", each(lambda l, op=op: fmt(bench(f"selector_{op}", l))))
    row(f"selector {title}: wall us", each(lambda l, op=op: fmt(bench(f"selector_{op}", l, "real_time"))))

widths = [max(len(str(r[i])) for r in rows + [["figure"] + labels]) for i in range(len(labels) + 1)]
line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
print(line(["figure"] + labels))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))

# The system calls by name, sizes with the same calls on one line.
print()
print("system calls per page change (strace -f -C -y: a run with N changes less a run with none, over N):")
for kind, title in (("before-last", "before the last page"), ("last", "to the last page")):
    for what, text in (("on the file", file_calls_text), ("in all", all_calls_text)):
        groups = {}
        for l in labels:
            groups.setdefault(text(per_change(l, kind)), []).append(l)
        for calls, ls in groups.items():
            print(f"  {title}, {what} ({', '.join(ls)}): {calls}")

# The walk.
walk = runs.get("walk_right_arrow/1MiB/iterations:1/repeats:1") or next(
    (v for k, v in runs.items() if k.startswith("walk_right_arrow")), None)
print()
if walk is None or "error" in walk:
    print("walk: did not run" + (f" ({walk['error']})" if walk else ""))
else:
    w = walk
    print(f"walk (Right arrow from the first byte to the last of a {w['events'] + 1:,.0f}-byte file): "
          f"{w['events']:,.0f} key events, "
          f"{w['crossings']:,.0f} page crossings, {w['real_time'] / 1000:.1f} s, {w['events_per_s']:,.0f} events/s")
    print(f"  page reads: {w['plain_event_reads']:.0f} in events that stay on the page; "
          f"{w['crossing_reads_min']:.0f} to {w['crossing_reads_max']:.0f} per crossing into a page before the last; "
          f"{w['last_crossing_reads']:.0f} for the crossing into the last page ({w['last_page_length']:.0f} bytes)")
    print(f"  heap blocks per event that stays on the page: mean {w['plain_blocks_mean']:.1f} "
          f"(first quarter {w['plain_blocks_mean_q1']:.1f}, last quarter {w['plain_blocks_mean_q4']:.1f}), "
          f"min {w['plain_blocks_min']:.0f}, max {w['plain_blocks_max']:.0f}")
    print(f"  heap blocks per page crossing: mean {w['crossing_blocks_mean']:.1f} "
          f"(first quarter {w['crossing_blocks_mean_q1']:.1f}, last quarter {w['crossing_blocks_mean_q4']:.1f}), "
          f"min {w['crossing_blocks_min']:.0f}, max {w['crossing_blocks_max']:.0f}")
    print(f"  operator new per event: {w['news_per_event']:.1f}; blocks still live after the walk: "
          f"{w['live_blocks_growth']:.0f} (of which {w['live_blocks_growth_q4']:.0f} from the last quarter); heap blocks for 256 cell writes: {w['cell_write_blocks']:.0f}; "
          f"for show_page: {w['show_page_blocks']:.0f}")

# The whole process under /usr/bin/time -v.
tv = work / "time-v.txt"
if tv.exists():
    text = tv.read_text()
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", text)
    user = re.search(r"User time \(seconds\): (\S+)", text)
    system = re.search(r"System time \(seconds\): (\S+)", text)
    print(f"whole process (/usr/bin/time -v, driver: window offscreen, open 2 GiB - 1 through the open seam, "
          f"1,000 x Sledeci, quit): peak RSS {int(peak.group(1)):,} KiB, wall {wall.group(1)}, "
          f"user {user.group(1)} s, system {system.group(1)} s")

# The byte scanner.
search = search_report.read_figures(work)
print()
if search is None:
    print("byte search: did not run")
else:
    print("byte search (bench/vantrel_search_bench; a pass over 1 GiB: its fastest repetition; "
          "the short searches: their median):")
    print("\n".join(search_report.table_lines(search)))

# The targets.
print()
failures = 0


def target(ok, text):
    global failures
    if ok is None:
        ok = False
        text += " (not measured)"
    print(("PASS" if ok else "FAIL") + ": " + text)
    failures += 0 if ok else 1


def within(a, b, factor):
    return None if a is None or b is None else a <= factor * b


ow, oc = (bench("open", large, "real_time"), bench("open", large))
sw, sc = (bench("open", small, "real_time"), bench("open", small))
target(within(ow, sw, 1.5) and within(oc, sc, 1.5) if None not in (ow, sw, oc, sc) else None,
       f"open {large} within 1.5 x open {small}: wall {fmt(ratio(ow, sw), 2)} x, CPU {fmt(ratio(oc, sc), 2)} x")

if large in memory and small in memory:
    d = memory[large]["rss_after_open_kib"] - memory[small]["rss_after_open_kib"]
    target(d <= 1024, f"RSS after opening {large} within 1 MiB of that after opening {small}: {d:+,} KiB")
else:
    target(None, "RSS after opening")

for l in target_labels:
    reads = bench("page_change_before_last", l, "reads")
    sys_reads = file_reads(per_change(l, "before-last"))
    r = ratio(bench("page_change_before_last", l), baseline(l))
    ok = None if reads is None or r is None else (reads == 1 and sys_reads == 1 and r <= 3)
    target(ok, f"page change before the last page, {l}: {fmt(reads, 2)} page read, "
               f"{fmt(sys_reads, 2)} read system call on the file (strace), CPU {fmt(r, 2)} x baseline (limit 3)")
for l in target_labels:
    r = ratio(bench("page_change_last", l), baseline(l))
    target(None if r is None else r <= 10,
           f"page change to the last page, {l}: CPU {fmt(r, 2)} x baseline (limit 10); "
           f"system calls on the file: {file_calls_text(per_change(l, 'last'))}")

# The selector costs the same on any page count: 4 pages (1 KB) against 419,430,400
# (100 GiB), whose popup shows ten rows of nine digits and a scroll bar.
for op in ("fill", "popup", "jump_last", "search"):
    a, b = bench(f"selector_{op}", large), bench(f"selector_{op}", small)
    items_a, items_b = bench("selector_fill", large, "items"), bench("selector_fill", small, "items")
    target(within(a, b, 2), f"selector {op}: {fmt(items_a, 0)} pages ({large}) within 2 x {fmt(items_b, 0)} pages "
                            f"({small}): CPU {fmt(a)} us against {fmt(b)} us, {fmt(ratio(a, b), 2)} x")

if walk is None or "error" in walk:
    target(None, "walk")
else:
    w = walk
    loads_ok = (w["plain_event_reads"] == 0 and w["crossing_reads_min"] == 1 and w["crossing_reads_max"] == 1
                and w["last_crossing_reads"] == w["last_page_length"])
    target(loads_ok, f"walk: each page crossing one page load ({w['crossings']:,.0f} crossings; before the last "
                     f"{w['crossing_reads_min']:.0f}-{w['crossing_reads_max']:.0f} read, the last "
                     f"{w['last_crossing_reads']:.0f} byte reads), no read without a crossing")
    # Flat: the last quarter's events take no more blocks than the first quarter's
    # (within 1 %: a crossing's count varies by some 200 blocks with what the
    # page's bytes are), nothing accumulates per event, and the cells' own texts
    # take no heap at all.
    flat = (w["plain_blocks_mean_q4"] <= w["plain_blocks_mean_q1"] * 1.01
            and w["crossing_blocks_mean_q4"] <= w["crossing_blocks_mean_q1"] * 1.01
            and w["live_blocks_growth_q4"] < w["events_q4"] / 1000
            and w["cell_write_blocks"] == 0)
    target(flat, f"walk: no event reallocates the table's cells (256 cell writes: {w['cell_write_blocks']:.0f} "
                 f"blocks); heap blocks per event flat ({w['plain_blocks_mean_q1']:.1f} -> "
                 f"{w['plain_blocks_mean_q4']:.1f} per event, {w['crossing_blocks_mean_q1']:.1f} -> "
                 f"{w['crossing_blocks_mean_q4']:.1f} per crossing); {w['live_blocks_growth_q4']:.0f} more blocks live "
                 f"after the last {w['events_q4']:,.0f} events")

for ok, text in search_report.targets(search):
    target(ok, text)

print()
print(f"{failures} target(s) failed" if failures else "all targets pass")
sys.exit(1 if failures else 0)
