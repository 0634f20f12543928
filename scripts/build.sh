#!/usr/bin/env bash
# Installs what is needed and builds the default preset (program and tests).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
