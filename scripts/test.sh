#!/usr/bin/env bash
# Installs what the tests need, builds a preset with its tests and runs them all: `default` unless a
# preset is named (`asan`: under the address and undefined-behaviour sanitizers; `ci`: the same with
# warnings as errors).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset" -j2
