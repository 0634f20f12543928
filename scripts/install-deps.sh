#!/usr/bin/env bash
# Installs the Debian packages that the named purposes need: the union of scripts/packages/PURPOSE.txt
# (as root, or through sudo). Runs apt-get only when something is missing.
#   scripts/install-deps.sh build test
set -euo pipefail
lists="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages"
if [ $# -eq 0 ]; then
    purposes=("$lists"/*.txt)
    purposes=("${purposes[@]##*/}")
    echo "usage: install-deps.sh PURPOSE... (one of: ${purposes[*]%.txt})" >&2
    exit 2
fi

packages=()
for purpose in "$@"; do
    list="$lists/$purpose.txt"
    [ -f "$list" ] || { echo "install-deps.sh: no package list for '$purpose' ($list)" >&2; exit 2; }
    mapfile -t -O ${#packages[@]} packages < <(grep -v -e '^\s*#' -e '^\s*$' "$list")
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
