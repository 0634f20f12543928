#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang 14, in build-fuzz) and runs
# each for a bounded time (FUZZ_SECONDS, default 60), with its dictionary
# (tests/fuzz/TARGET.dict) where it has one. Not part of the test run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${FUZZ_SECONDS:-60}"
scripts/build.sh fuzz
build="build-fuzz"

for target in fuzz_file_pages fuzz_typed_input fuzz_byte_matcher; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    dict=()
    [ ! -f "tests/fuzz/$target.dict" ] || dict=(-dict="tests/fuzz/$target.dict")
    echo "== $target for ${seconds}s"
    # Findings (crash-*, leak-*) are written into the build folder.
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/$target-" -print_final_stats=1 "${dict[@]}" "$corpus"
done
