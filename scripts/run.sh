#!/usr/bin/env bash
# Installs what is needed, builds and starts Vantrel.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh
exec build/app/vantrel "$@"
