#!/usr/bin/env bash
# Installs what a preset's tree needs, then configures and builds it: `default` (program and tests)
# unless a preset is named.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-default}"
# The package lists (scripts/packages/) each preset needs, on top of `build`.
case "$preset" in
    default | asan | ci) extra=(test) ;;
    bench | fuzz | valgrind | package) extra=("$preset") ;;
    bench-core) extra=(bench) ;;
    *) extra=() ;;
esac
scripts/install-deps.sh build "${extra[@]}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
