#!/usr/bin/env bash
# Builds the benchmarks in Release (preset "bench"), makes the files they read
# (1 KB, 100 MiB, 2 GiB - 1 and 100 GiB, the large ones sparse, plus a 1 MiB
# file for the key walk) in a temporary folder, runs everything, prints one
# table and a PASS/FAIL line per target, and removes the files. Exits non-zero
# when a target fails or a step cannot run.
#   scripts/bench.sh            the whole run (about 8 minutes on 2 cores)
#   BENCH_QUICK=1 scripts/bench.sh   a short walk and fewer repetitions, for trying it out
#   SEARCH_ONLY=1 scripts/bench.sh   the byte scanner's figures alone (about a minute), from
#                                    the core-only tree (preset "bench-core"): no window is built
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -n "${SEARCH_ONLY:-}" ]; then
    scripts/install-deps.sh build bench
    cmake --preset bench-core >/dev/null
    cmake --build --preset bench-core
    search_bench=build-bench-core/bench/vantrel_search_bench
else
    scripts/build.sh bench
    search_bench=build-bench/bench/vantrel_search_bench
fi
bench=build-bench/bench/vantrel_bench
drive=build-bench/bench/vantrel_drive
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Sparse files take almost no room; the written parts take about 5 MiB.
avail_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$avail_kib" -lt 65536 ]; then
    echo "bench.sh: only ${avail_kib} KiB free in $work; 64 MiB are needed" >&2
    exit 1
fi

# make_file NAME SIZE: random bytes throughout when small; when large, a hole
# with its first 1 MiB and its last 64 KiB written, so that the pages read
# (2, 3 and the last) hold real bytes on every size.
make_file() {
    local path="$work/$1" size=$2
    if [ "$size" -le $((2 << 20)) ]; then
        head -c "$size" /dev/urandom >"$path"
    else
        truncate -s "$size" "$path"
        dd if=/dev/urandom of="$path" bs=64K count=16 conv=notrunc status=none
        dd if=/dev/urandom of="$path" bs=64K count=1 seek=$((size - 65536)) oflag=seek_bytes \
            conv=notrunc status=none
        [ "$(stat -c %s "$path")" -eq "$size" ] || { echo "bench.sh: $path has the wrong size" >&2; exit 1; }
    fi
}
# run_search_bench: the byte scanner against the bare reads and grep over 1 GiB of
# random bytes (without the byte FF, the absent one-byte pattern; written for the
# run and read once so that it is in the page cache, removed after), over the
# 100 GiB sparse file against a 2 MiB dense one, and the longest pattern's set-up
# and stops (over 4 MiB of "A", near matches of it at every start). Leaves
# search.txt in $work, and, with the window built, search-gap.txt.
run_search_bench() {
    local avail_kib search_repetitions=7
    [ -z "${BENCH_QUICK:-}" ] || search_repetitions=3
    avail_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
    if [ "$avail_kib" -lt 1258291 ]; then
        echo "bench.sh: only ${avail_kib} KiB free in $work; the search needs 1.2 GiB" >&2
        exit 1
    fi
    echo "measuring the byte search (1 GiB of random bytes, the 100 GiB sparse file)" >&2
    head -c 1073741824 /dev/urandom | tr '\377' '\376' >"$work/search-1GiB"
    head -c 2097152 /dev/urandom >"$work/search-2MiB"
    head -c 4194304 /dev/zero | tr '\0' 'A' >"$work/search-near-4MiB"
    cat "$work/search-1GiB" >/dev/null
    "$search_bench" --random="$work/search-1GiB" --sparse="$work/100GiB" --dense="$work/search-2MiB" \
        --near="$work/search-near-4MiB" --repetitions="$search_repetitions" >"$work/search.txt"
    if [ -z "${SEARCH_ONLY:-}" ]; then
        # The same search through the window's "Trazi", with the window's thread watched.
        "$drive" "$work/search-1GiB" --search-gap "vantrel-absent" >"$work/search-gap.txt"
    fi
    rm -f "$work/search-1GiB"
}

labels=(1KB 100MiB 2GiB-1 100GiB)
sizes=(1024 104857600 2147483647 107374182400)
for i in "${!labels[@]}"; do make_file "${labels[$i]}" "${sizes[$i]}"; done
make_file walk-1MiB 1048576
used_kib=$(du -sk "$work" | cut -f1)
if [ "$used_kib" -gt 65536 ]; then
    echo "bench.sh: the files take ${used_kib} KiB: this file system does not keep them sparse" >&2
    exit 1
fi

if [ -n "${SEARCH_ONLY:-}" ]; then
    run_search_bench
    echo >&2
    python3 bench/report.py "$work" --search-only
    exit
fi

repetitions=3
walk_file="$work/walk-1MiB"
if [ -n "${BENCH_QUICK:-}" ]; then
    repetitions=1
    make_file walk-64KiB 65536
    walk_file="$work/walk-64KiB"
fi

file_flags=()
for l in "${labels[@]}"; do file_flags+=("--file=$l:$work/$l"); done
echo "running the benchmarks (log: the Google Benchmark console below)" >&2
"$bench" "${file_flags[@]}" --walk_file="$walk_file" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.1 \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json >&2

echo "measuring resident memory, system calls and the whole process" >&2
# strace: the trace with each descriptor's file (-y) and the summary (-C), of a
# run with no page change and of runs with $changes changes.
changes=200
echo "$changes" >"$work/strace-changes.txt"
for l in "${labels[@]}"; do
    "$drive" "$work/$l" --memory >"$work/memory-$l.txt"
    strace -f -C -y -o "$work/strace-$l-none.txt" "$drive" "$work/$l"
    strace -f -C -y -o "$work/strace-$l-before-last.txt" "$drive" "$work/$l" --set before-last "$changes"
    strace -f -C -y -o "$work/strace-$l-last.txt" "$drive" "$work/$l" --set last "$changes"
done
/usr/bin/time -v "$drive" "$work/2GiB-1" --next 1000 2>"$work/time-v.txt"

# The open dialog on folders of 1,000, 20,000 and 100,000 small files: Qt's file
# model's figures, reported beside each other.
for files in 1000 20000 100000; do
    echo "measuring the open dialog on a folder of $files files" >&2
    mkdir "$work/dialog-$files"
    python3 -c '
import sys
for i in range(int(sys.argv[2])):
    with open(f"{sys.argv[1]}/file-{i:06d}", "wb") as f:
        f.write(b"#!/bin/sh\n")' "$work/dialog-$files" "$files"
    "$drive" --dialog "$work/dialog-$files" >"$work/dialog-$files.txt"
    rm -rf "$work/dialog-$files"
done

run_search_bench

echo >&2
IFS=,
python3 bench/report.py "$work" "${labels[*]}" 1KB 100GiB
