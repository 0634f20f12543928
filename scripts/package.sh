#!/usr/bin/env bash
# Builds the Debian package build-package/vantrel_<version>_<arch>.deb from a Release tree and checks
# it: it holds exactly the files of packaging/installed-files.txt under /usr, its control fields are
# ours, and its Depends (found by dpkg-shlibdeps) name the Qt 6 widgets library, the C library and the
# checksums' libraries (zlib, libxxhash, OpenSSL's libcrypto) and the byte expressions' (vectorscan).
# Exits non-zero when the build fails or any check does not hold.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh package

build="build-package"
rm -f "$build"/vantrel_*.deb
(cd "$build" && cpack -G DEB)

shopt -s nullglob
debs=("$build"/vantrel_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    echo "FAIL: expected one package in $build, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The files: those of an install under /usr, nothing else but folders.
expected=$(grep -v -e '^\s*#' -e '^\s*$' packaging/installed-files.txt | sed 's|^|./usr/|' | sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$expected" != "$actual" ]; then
    fail "the package's files differ from packaging/installed-files.txt (< expected, > packaged):"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

# The control fields, and a file name that agrees with them.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(vantrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
while IFS='|' read -r name want; do
    [ "$(field "$name")" = "$want" ] || fail "$name is '$(field "$name")', not '$want'"
done <<EOF
Package|vantrel
Version|$version
Architecture|$(dpkg --print-architecture)
Section|utils
Maintainer|The Vantrel developers <dev@vantrel.invalid>
EOF
[ "$(basename "$deb")" = "vantrel_${version}_$(dpkg --print-architecture).deb" ] \
    || fail "the package file is named $(basename "$deb")"

# Depends: the package names alone, without versions or alternatives' bars.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
for needed in libc6 libqt6widgets6 qt6-qpa-plugins zlib1g libxxhash0 libssl3 libvectorscan5; do
    grep -qx "$needed" <<<"$depends" || fail "Depends does not name $needed: $(field Depends)"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed on $deb" >&2
    exit 1
fi
echo "package checked: $deb"
echo "Depends: $(field Depends)"
