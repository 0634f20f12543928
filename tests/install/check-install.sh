#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what lands there: exactly the listed files,
# a desktop entry and a metainfo file that the freedesktop and AppStream validators accept, and the
# names that tie them together (the program the entry starts, its icon, the metainfo's launchable).
#
# Usage: check-install.sh BUILD_DIR FILE_LIST
# Exits 77 (ctest's skip) when a tool the checks need is not installed (scripts/packages/test.txt).
set -euo pipefail

for tool in desktop-file-validate appstreamcli file; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh test installs it)"
        exit 77
    fi
done

build=$1
list=$2
app_id=io.github.vantrel.Vantrel

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly the listed files, nothing missing and nothing more (folders aside).
expected=$(grep -v -e '^\s*#' -e '^\s*$' "$list" | sort)
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
    fail "the installed files differ from $list (< expected, > installed):"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml

# The validators: any remark from desktop-file-validate, even a hint, counts as a failure;
# appstreamcli fails on errors and warnings and lets pedantic notes through.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
fi
if ! out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
    fail "appstreamcli validate: $out"
fi
# The tree as a whole: the metainfo's launchable desktop entry must be installed beside it.
if ! out=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1); then
    fail "appstreamcli validate-tree: $out"
fi

# The names that tie the files together.
entry_value() { sed -n "s/^$1=//p" "$desktop"; }
# A file manager's "Open with" hands the file over as %f: one local file.
[ "$(entry_value Exec)" = "vantrel %f" ] || fail "Exec is '$(entry_value Exec)', not 'vantrel %f'"
[ -x "$prefix/bin/$(entry_value Exec | cut -d' ' -f1)" ] || fail "the entry's program is not installed in bin"
entry_value MimeType | tr ';' '\n' | grep -qx application/octet-stream \
    || fail "MimeType does not offer application/octet-stream: '$(entry_value MimeType)'"
for type in $(entry_value MimeType | tr ';' ' '); do
    grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo does not provide $type"
done
icon=$(entry_value Icon)
for picture in 32x32/apps/$icon.png scalable/apps/$icon.svg; do
    [ -f "$prefix/share/icons/hicolor/$picture" ] || fail "the entry's icon $picture is not installed"
done
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"

# The pictures are what their places say; the manual page is a sound archive.
file -b "$prefix/share/icons/hicolor/32x32/apps/$icon.png" | grep -q '^PNG image data, 32 x 32,' \
    || fail "the 32x32 icon is not a 32 x 32 PNG"
file -b "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q 'SVG' \
    || fail "the scalable icon is not an SVG"
gzip -t "$prefix/share/man/man1/vantrel.1.gz" || fail "the manual page is not a sound gzip file"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install tree: all checks passed"
