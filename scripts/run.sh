#!/usr/bin/env bash
# Installs what building and running need, builds the program (preset "release") and starts it,
# with the arguments given: `scripts/run.sh FILE` opens FILE, a relative name taken from the folder
# the script was started in (the program's own rule), not from the project's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(cd "$root" && scripts/build.sh release)
exec "$root/build-release/app/vantrel" "$@"
