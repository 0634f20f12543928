#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer with UndefinedBehaviorSanitizer) in
# build-asan and runs every test under it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh asan
ctest --preset asan -j2
