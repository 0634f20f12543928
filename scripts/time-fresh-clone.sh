#!/usr/bin/env bash
# Times what a newcomer waits for: clones this repository (its HEAD, or the revision given with -r)
# into a new temporary folder and runs scripts/test.sh's steps there for each preset named
# (`default` unless any are), each step timed apart: the package check, the configure, the build,
# the tests. Prints each step's wall time and the CPU time (user + sys) it used, the compile time of
# each target (from ninja's log, summed over its steps), and how many test cases ran.
#   scripts/time-fresh-clone.sh                 the README's test command (preset default)
#   scripts/time-fresh-clone.sh default ci      what .ci/run runs
#   scripts/time-fresh-clone.sh -r REV default  the same for another revision
#   KEEP=1 scripts/time-fresh-clone.sh          keeps the clone (its folder is printed)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
revision=HEAD
if [ "${1:-}" = "-r" ]; then
    revision="$2"
    shift 2
fi
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default)

clone="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-fresh.XXXXXX")"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$clone"' EXIT
git clone --quiet --no-local "$repo" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$repo" rev-parse "$revision")"
cd "$clone"
echo "fresh clone of $(git rev-parse --short HEAD) in $clone"

summary=()
print_summary() {
    echo
    echo "step                   wall           CPU (user + sys)"
    printf '%s\n' "${summary[@]}"
}

# step NAME COMMAND...: runs COMMAND, its output kept in the clone's step log, and notes its wall
# time and the CPU time of its processes.
step() {
    local name="$1" log="$clone/step-$1.log" times
    shift
    TIMEFORMAT='%R %U %S'
    # bash's `time` counts the CPU time of every child the command waited for.
    if ! times="$({ time "$@" >"$log" 2>&1; } 2>&1)"; then
        tail -n 40 "$log" >&2
        print_summary
        echo "time-fresh-clone.sh: step $name failed (its whole output: $log)" >&2
        trap - EXIT
        exit 1
    fi
    summary+=("$(awk -v n="$name" '{ printf "%-18s %8.1f s wall %8.1f s CPU", n, $1, $2 + $3 }' <<<"$times")")
}

extra_of() {
    case "$1" in
        default | asan | ci) echo test ;;
        *) echo "$1" ;;
    esac
}

for preset in "${presets[@]}"; do
    step "$preset:install" scripts/install-deps.sh build "$(extra_of "$preset")"
    step "$preset:configure" cmake --preset "$preset"
    step "$preset:build" cmake --build --preset "$preset"
    step "$preset:test" ctest --preset "$preset" -j2
done

print_summary
for preset in "${presets[@]}"; do
    tree="$(sed -n 's/^-- Build files have been written to: //p' "$clone/step-$preset:configure.log")"
    echo
    echo "preset $preset: compile and link time by target (ninja's log, each step's wall time summed)"
    # Each line of the log: start and end in ms, mtime, output, hash. A step's output lies under
    # CMakeFiles/TARGET.dir/ (or TARGET_autogen/); anything else is counted by its own name.
    awk -F'\t' '!/^#/ {
            if (seen[$1 FS $2 FS $5]++) next  # a step with several outputs has a line for each
            t = $4
            if (match(t, /CMakeFiles\/[^\/]+\.dir\//)) t = substr(t, RSTART + 11, RLENGTH - 16)
            else if (match(t, /[^\/]+_autogen\//)) t = substr(t, RSTART, RLENGTH - 9)
            else sub(/.*\//, "", t)
            ms[t] += $2 - $1; all += $2 - $1
        }
        END {
            for (t in ms) printf "%8.1f s  %s\n", ms[t] / 1000, t
            printf "%8.1f s  (all steps)\n", all / 1000
        }' "$tree/.ninja_log" | sort -rn | head -n 25
    log="$tree/Testing/Temporary/LastTest.log"
    echo
    echo "preset $preset: $(grep -c '^[0-9]*/[0-9]* Testing: ' "$log") CTest entries;" \
        "GoogleTest cases run: $(awk '/^\[==========\] [0-9]+ tests? from .* ran\./ { n += $2 } END { print n + 0 }' "$log");" \
        "Qt Test functions and rows run: $(awk '/^Totals: / { n += $2 + $4 + $6 } END { print n + 0 }' "$log")"
done
