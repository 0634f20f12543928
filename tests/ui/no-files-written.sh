#!/usr/bin/env bash
# Runs a whole first use of the program (tst_first_use) with an empty home folder, as a first start
# would, under strace where it is installed, and fails if anything of that run
# is left on disk: a file or folder in the home folder, or any file created or
# renamed outside the run's own temporary folder.
#   no-files-written.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-first-use.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
# A desktop user's folders: the home, its own temporary and runtime folders.
export HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME

if command -v strace >/dev/null; then
    # LeakSanitizer cannot run under ptrace; this run's leaks are the other tests' business.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    strace -f -qq -o "$work/trace" -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,symlink,symlinkat \
        "$program"
    # Successful calls that create or write a path outside the run's temporary folder.
    created=$(grep -E 'O_CREAT|O_WRONLY|O_RDWR|mkdir|rename|link\(|linkat|symlink|creat\(' "$work/trace" \
        | grep -v -E '= -1 ' | grep -v -F "\"$TMPDIR" | grep -v -F "\"$XDG_RUNTIME_DIR" \
        | grep -v -E '"/dev/(null|tty|pts/[0-9]+|shm/[^"]*)"' || true)
    if [ -n "$created" ]; then
        echo "FAIL: the program wrote outside its temporary folder:" >&2
        echo "$created" >&2
        exit 1
    fi
else
    echo "strace is not installed: the home folder alone is checked" >&2
    "$program"
fi
left=$(find "$HOME" -mindepth 1)
if [ -n "$left" ]; then
    echo "FAIL: the program left files in the home folder:" >&2
    echo "$left" >&2
    exit 1
fi
echo "no file written"
