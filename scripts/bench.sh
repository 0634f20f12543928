#!/usr/bin/env bash
# Builds the benchmarks in Release (preset "bench"), makes the files they read
# (1 KB, 100 MiB, 2 GiB - 1 and 100 GiB, the large ones sparse, plus a 1 MiB
# file for the key walk) in a temporary folder, runs everything, prints one
# table and a PASS/FAIL line per target, and removes the files. Exits non-zero
# when a target fails or a step cannot run.
#   scripts/bench.sh            the whole run (about 15 minutes on 2 cores)
#   BENCH_QUICK=1 scripts/bench.sh   a short walk and fewer repetitions, for trying it out
#   SEARCH_ONLY=1 scripts/bench.sh   the byte scanner's figures alone (about a minute)
#   CHECKSUM_ONLY=1 scripts/bench.sh the copy's and the checksums' figures alone (about 4 minutes)
#   COMPARE_ONLY=1 scripts/bench.sh  the comparison of two files alone (about a minute; 2.1 GiB free)
#   MAP_ONLY=1 scripts/bench.sh      the file map's figures alone (about half a minute)
#   MARKS_ONLY=1 scripts/bench.sh    the marks' figures alone (a few seconds)
#   STRINGS_ONLY=1 scripts/bench.sh  the strings' figures alone (about 2 minutes: strings -a is slow)
#   SAVE_ONLY=1 scripts/bench.sh     the save of a range alone (about half a minute; 2.1 GiB free)
# Each of those seven builds only the core's tree (preset "bench-core"): no window.
#   COPY_ONLY=1 scripts/bench.sh     the copy through the window in every form, beside xxd and
#                                    base64, alone (about two minutes)
#   PAGE_ONLY=1 scripts/bench.sh     a page change against its baseline and its system calls,
#                                    on the four sizes, alone (about two minutes)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
alone="${SEARCH_ONLY:-}${CHECKSUM_ONLY:-}${COMPARE_ONLY:-}${MAP_ONLY:-}${MARKS_ONLY:-}${STRINGS_ONLY:-}${SAVE_ONLY:-}"
if [ -n "$alone" ]; then
    scripts/build.sh bench-core
    core_bench=build-bench-core/bench
else
    scripts/build.sh bench
    core_bench=build-bench/bench
fi
bench=build-bench/bench/vantrel_bench
drive=build-bench/bench/vantrel_drive
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# need_room KIB WHAT: stops the run, saying WHAT needs the room, unless $work's
# file system has KIB KiB free.
need_room() {
    local avail_kib
    avail_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
    if [ "$avail_kib" -lt "$1" ]; then
        echo "bench.sh: only ${avail_kib} KiB free in $work; $2" >&2
        exit 1
    fi
}

# Sparse files take almost no room; the written parts take about 5 MiB.
need_room 65536 "64 MiB are needed"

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
# and stops (over 4 MiB of "A", near matches of it at every start); a hex mask,
# byte expressions against ripgrep and find all over the same files. Leaves
# search.txt in $work, and, with the window built, search-gap.txt.
run_search_bench() {
    local search_repetitions=7
    [ -z "${BENCH_QUICK:-}" ] || search_repetitions=3
    need_room 1258291 "the search needs 1.2 GiB"
    echo "measuring the byte search (1 GiB of random bytes, the 100 GiB sparse file)" >&2
    head -c 1073741824 /dev/urandom | tr '\377' '\376' >"$work/search-1GiB"
    head -c 2097152 /dev/urandom >"$work/search-2MiB"
    head -c 4194304 /dev/zero | tr '\0' 'A' >"$work/search-near-4MiB"
    cat "$work/search-1GiB" >/dev/null
    "$core_bench/vantrel_search_bench" --random="$work/search-1GiB" --sparse="$work/100GiB" --dense="$work/search-2MiB" \
        --near="$work/search-near-4MiB" --repetitions="$search_repetitions" >"$work/search.txt"
    if [ -z "${SEARCH_ONLY:-}" ]; then
        # The same search through the window's "Trazi", with the window's thread watched.
        "$drive" "$work/search-1GiB" --search-gap "vantrel-absent" >"$work/search-gap.txt"
    fi
    rm -f "$work/search-1GiB"
}

# run_checksum_bench: the copy of 16 MiB as hex against xxd -p, the checksums of
# 1 GiB of random bytes (written for the run and read once so that it is in the
# page cache, removed after) against sha256sum, xxhsum -H3 and the bare reads with
# crc32_z, and of the sparse files (100 GiB; 8 GiB against the same tools) with the
# bytes they read and the memory they add. Leaves checksum.txt in $work, and, with
# the window built, checksum-gap.txt.
run_checksum_bench() {
    local checksum_repetitions=5
    [ -z "${BENCH_QUICK:-}" ] || checksum_repetitions=2
    need_room 1258291 "the checksums need 1.2 GiB"
    echo "measuring the copy and the checksums (16 MiB, 1 GiB of random bytes, sparse files of 8 and 100 GiB)" >&2
    head -c 1073741824 /dev/urandom >"$work/checksum-1GiB"
    head -c 16777216 /dev/urandom >"$work/copy-16MiB"
    head -c 2097152 /dev/urandom >"$work/checksum-2MiB"
    make_file checksum-8GiB 8589934592
    cat "$work/checksum-1GiB" "$work/copy-16MiB" >/dev/null
    "$core_bench/vantrel_checksum_bench" --random="$work/checksum-1GiB" --copy="$work/copy-16MiB" \
        --sparse="$work/100GiB" --sparse8="$work/checksum-8GiB" --dense="$work/checksum-2MiB" \
        --repetitions="$checksum_repetitions" >"$work/checksum.txt"
    if [ -z "${CHECKSUM_ONLY:-}" ]; then
        # The same checksums through the window's "Kontrolne sume", with the window's thread watched.
        "$drive" "$work/checksum-1GiB" --checksum-gap >"$work/checksum-gap.txt"
    fi
    rm -f "$work/checksum-1GiB" "$work/checksum-8GiB"
}

# run_copy_bench: the copy of 16 MiB of random bytes (in the page cache) through the
# window's "Kopiraj kao" in every form, each in a process of its own (a user's
# first copy), from the command to the clipboard filled, with the memory it adds;
# and xxd -p, xxd -i and base64 on the same bytes; all in turn, round after round.
# Leaves copy.txt in $work.
run_copy_bench() {
    local copy_rounds=5
    [ -z "${BENCH_QUICK:-}" ] || copy_rounds=1
    echo "measuring the copy through the window (16 MiB of random bytes, every form, xxd and base64)" >&2
    head -c 16777216 /dev/urandom >"$work/copy-window-16MiB"
    cat "$work/copy-window-16MiB" >/dev/null
    : >"$work/copy.txt"
    local round form
    for ((round = 0; round < copy_rounds; round++)); do
        for form in hex_spaced hex_joined c_array python_bytes base64 text_1250 text_1252 text_utf8; do
            "$drive" "$work/copy-window-16MiB" --copy "$form" >>"$work/copy.txt"
        done
        "$drive" "$work/copy-window-16MiB" --copy-tools >>"$work/copy.txt"
    done
    rm -f "$work/copy-window-16MiB"
}

# run_map_bench: the file map's first picture and refinement over 1 GiB of random
# bytes (written for the run and read once so that it is in the page cache,
# removed after) and over the 100 GiB sparse file, the refinement against the
# same reads with a plain histogram, and the memory a map adds. Leaves map.txt in
# $work, and, with the window built, map-gap.txt and map-gap-sparse.txt: the map's
# pane in the window on the same two files (first picture, refinement, the
# window's longest gap).
run_map_bench() {
    local map_repetitions=5
    [ -z "${BENCH_QUICK:-}" ] || map_repetitions=2
    need_room 1258291 "the file map needs 1.2 GiB"
    echo "measuring the file map (1 GiB of random bytes, the 100 GiB sparse file)" >&2
    head -c 1073741824 /dev/urandom >"$work/map-1GiB"
    cat "$work/map-1GiB" >/dev/null
    "$core_bench/vantrel_map_bench" --dense="$work/map-1GiB" --sparse="$work/100GiB" \
        --repetitions="$map_repetitions" >"$work/map.txt"
    if [ -z "${MAP_ONLY:-}" ]; then
        "$drive" "$work/map-1GiB" --map-gap >"$work/map-gap.txt"
        "$drive" "$work/100GiB" --map-gap >"$work/map-gap-sparse.txt"
    fi
    rm -f "$work/map-1GiB"
}

# run_compare_bench PROGRAM: the comparison of two files over the 1 GiB pairs the
# program writes in $work (identical, one byte apart at 512 MiB, every other byte
# apart) against a bare loop and cmp, and over two 100 GiB sparse files against a
# dense pair of 2 MiB; it removes its files. Leaves compare.txt in $work, and, with
# the window built, compare-gap.txt.
run_compare_bench() {
    local compare_repetitions=5
    [ -z "${BENCH_QUICK:-}" ] || compare_repetitions=3
    need_room 2202010 "the comparison needs 2.1 GiB"
    echo "measuring the comparison of two files (two 1 GiB files, two 100 GiB sparse files)" >&2
    "$1" --work="$work" --repetitions="$compare_repetitions" >"$work/compare.txt"
    if [ -z "${COMPARE_ONLY:-}" ]; then
        # The window's "Sledeca razlika" over two equal files of 1 GiB of random
        # bytes (in the page cache), with the window's thread watched.
        head -c 1073741824 /dev/urandom >"$work/compare-gap-a"
        cp "$work/compare-gap-a" "$work/compare-gap-b"
        cat "$work/compare-gap-a" "$work/compare-gap-b" >/dev/null
        "$drive" "$work/compare-gap-a" --compare-gap "$work/compare-gap-b" >"$work/compare-gap.txt"
        rm -f "$work/compare-gap-a" "$work/compare-gap-b"
    fi
}

# run_marks_bench: 100,000 marks: their memory, next and previous, a paste and a
# copy. Leaves marks.txt in $work.
run_marks_bench() {
    local marks_repetitions=5
    [ -z "${BENCH_QUICK:-}" ] || marks_repetitions=2
    echo "measuring the marks (100,000 of them)" >&2
    "$core_bench/vantrel_marks_bench" --repetitions="$marks_repetitions" >"$work/marks.txt"
}

# run_strings_bench: the strings of 1 GiB of random bytes (written for the run and
# read once so that it is in the page cache, removed after) against the bare reads
# and strings -a -n 4, and of the 100 GiB sparse file. Leaves strings.txt in $work.
run_strings_bench() {
    local strings_repetitions=3
    [ -z "${BENCH_QUICK:-}" ] || strings_repetitions=1
    need_room 1258291 "the strings need 1.2 GiB"
    echo "measuring the strings (1 GiB of random bytes, the 100 GiB sparse file)" >&2
    head -c 1073741824 /dev/urandom >"$work/strings-1GiB"
    cat "$work/strings-1GiB" >/dev/null
    "$core_bench/vantrel_strings_bench" --random="$work/strings-1GiB" --sparse="$work/100GiB" \
        --repetitions="$strings_repetitions" >"$work/strings.txt"
    rm -f "$work/strings-1GiB"
}

# run_save_bench: the save of 1 GiB of random bytes (written for the run and read
# once so that it is in the page cache, removed after) against cp, and of the
# 100 GiB sparse file against a dense file of its data; the copies go to a
# folder of $work, each removed after. Leaves save.txt in $work.
run_save_bench() {
    local save_repetitions=3
    [ -z "${BENCH_QUICK:-}" ] || save_repetitions=1
    need_room 2202010 "the save needs 2.1 GiB"
    echo "measuring the save of a range (1 GiB of random bytes, the 100 GiB sparse file)" >&2
    head -c 1073741824 /dev/urandom >"$work/save-1GiB"
    # As many bytes as make_file writes into a large file: its first 1 MiB and last 64 KiB.
    head -c $(((16 + 1) * 65536)) /dev/urandom >"$work/save-dense"
    mkdir -p "$work/save-out"
    cat "$work/save-1GiB" >/dev/null
    "$core_bench/vantrel_save_bench" --random="$work/save-1GiB" --sparse="$work/100GiB" --dense="$work/save-dense" \
        --out="$work/save-out" --repetitions="$save_repetitions" >"$work/save.txt"
    rm -rf "$work/save-1GiB" "$work/save-dense" "$work/save-out"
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

if [ -n "${COMPARE_ONLY:-}" ]; then
    run_compare_bench "$core_bench/vantrel_compare_bench"
    echo >&2
    python3 bench/report.py "$work" --compare-only
    exit
fi

if [ -n "${COPY_ONLY:-}" ]; then
    run_copy_bench
    echo >&2
    python3 bench/report.py "$work" --copy-only
    exit
fi

if [ -n "${SEARCH_ONLY:-}" ]; then
    run_search_bench
    echo >&2
    python3 bench/report.py "$work" --search-only
    exit
fi
if [ -n "${CHECKSUM_ONLY:-}" ]; then
    run_checksum_bench
    echo >&2
    python3 bench/report.py "$work" --checksum-only
    exit
fi
if [ -n "${MAP_ONLY:-}" ]; then
    run_map_bench
    echo >&2
    python3 bench/report.py "$work" --map-only
    exit
fi
if [ -n "${MARKS_ONLY:-}" ]; then
    run_marks_bench
    echo >&2
    python3 bench/report.py "$work" --marks-only
    exit
fi
if [ -n "${STRINGS_ONLY:-}" ]; then
    run_strings_bench
    echo >&2
    python3 bench/report.py "$work" --strings-only
    exit
fi
if [ -n "${SAVE_ONLY:-}" ]; then
    run_save_bench
    echo >&2
    python3 bench/report.py "$work" --save-only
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
walk_flags=(--walk_file="$walk_file")
filter=()
if [ -n "${PAGE_ONLY:-}" ]; then
    walk_flags=()
    filter=(--benchmark_filter='^(bare_read|grid_repaint|page_repaint|page_change)')
fi
echo "running the benchmarks (log: the Google Benchmark console below)" >&2
"$bench" "${file_flags[@]}" "${walk_flags[@]}" "${filter[@]}" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.1 \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json >&2

echo "measuring resident memory, system calls and the whole process" >&2
# strace: the trace with each descriptor's file (-y) and the summary (-C), of a
# run with no page change and of runs with $changes changes.
changes=200
echo "$changes" >"$work/strace-changes.txt"
for l in "${labels[@]}"; do
    [ -n "${PAGE_ONLY:-}" ] || "$drive" "$work/$l" --memory >"$work/memory-$l.txt"
    strace -f -C -y -o "$work/strace-$l-none.txt" "$drive" "$work/$l"
    strace -f -C -y -o "$work/strace-$l-before-last.txt" "$drive" "$work/$l" --set before-last "$changes"
    strace -f -C -y -o "$work/strace-$l-last.txt" "$drive" "$work/$l" --set last "$changes"
done
if [ -n "${PAGE_ONLY:-}" ]; then
    echo >&2
    IFS=,
    python3 bench/report.py "$work" "${labels[*]}" 1KB 100GiB --page-only
    exit
fi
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
run_checksum_bench
run_copy_bench
run_map_bench
run_compare_bench "$core_bench/vantrel_compare_bench"
run_marks_bench
run_strings_bench
run_save_bench

echo >&2
IFS=,
python3 bench/report.py "$work" "${labels[*]}" 1KB 100GiB
