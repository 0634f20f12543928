#!/usr/bin/env bash
# Installs what is needed and builds a preset: `default` (program and tests) unless one is named.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
preset="${1:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
