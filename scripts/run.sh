#!/usr/bin/env bash
# Installs what building and running need, builds the program (preset "release") and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh release
exec build-release/app/vantrel "$@"
