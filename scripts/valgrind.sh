#!/usr/bin/env bash
# Runs a scripted open, walk and close of the window under valgrind's memcheck:
# the storm test with a short run (VANTREL_STORM_EVENTS, default 2000), which
# opens files, walks their pages with every kind of event and closes the window
# each run. Fails on any invalid access and on memory of ours definitely lost;
# tests/valgrind.supp holds only what the platform's own libraries keep.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh valgrind  # the storm test alone
build="build-valgrind"

# Qt's regular expressions compile to machine code at run time (PCRE2's JIT),
# which memcheck cannot follow: it reports uninitialised reads inside that code.
# Qt's own switch turns the JIT off, so only compiled code is checked.
QT_ENABLE_REGEXP_JIT=0 QT_QPA_PLATFORM=offscreen VANTREL_STORM_EVENTS="${VANTREL_STORM_EVENTS:-2000}" \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --track-origins=yes --num-callers=30 \
    --suppressions=tests/valgrind.supp --gen-suppressions=all \
    "$build/tests/ui/tst_storm"
