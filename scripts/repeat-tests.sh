#!/usr/bin/env bash
# Runs the whole test suite many times in a row, to show that no test depends on luck: builds each
# preset named once (scripts/build.sh: `default` and `ci` unless any are named), then runs all of its
# tests N times (20 unless given), the presets in turn within each round. Stops at the first round
# with a failure and names the round, the preset and the tests that failed; their output stays in
# the preset's Testing/Temporary/LastTest.log.
#   scripts/repeat-tests.sh              20 rounds of default and ci
#   scripts/repeat-tests.sh 5 asan       5 rounds of asan
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
rounds="${1:-20}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/repeat-tests.sh [ROUNDS] [PRESET...]" >&2
    exit 2
fi
shift || true
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default ci)

for preset in "${presets[@]}"; do
    scripts/build.sh "$preset"
done

# The folder a preset builds in, as CMakePresets.json names it: build/ for default, build-PRESET/.
binary_dir() {
    if [ "$1" = default ]; then echo build; else echo "build-$1"; fi
}

log="$(mktemp "${TMPDIR:-/tmp}/repeat-tests.XXXXXX")"
trap 'rm -f "$log"' EXIT
started=$SECONDS
for round in $(seq 1 "$rounds"); do
    for preset in "${presets[@]}"; do
        from=$SECONDS
        if ! ctest --preset "$preset" -j2 >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "repeat-tests.sh: round $round of $rounds, preset $preset: these tests failed:" >&2
            # "NUMBER:NAME" a line; the log is missing when ctest itself could not run.
            sed 's/^[0-9]*:/  /' "$(binary_dir "$preset")/Testing/Temporary/LastTestsFailed.log" >&2 || true
            exit 1
        fi
        echo "round $round of $rounds, preset $preset: all $(grep -o 'out of [0-9]*' "$log" | grep -o '[0-9]*')" \
            "tests passed ($((SECONDS - from)) s)"
    done
done
echo "all $rounds rounds passed in each of ${presets[*]} ($((SECONDS - started)) s)"
