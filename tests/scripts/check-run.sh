#!/usr/bin/env bash
# scripts/run.sh hands its arguments to the program unchanged and starts it in the folder it was
# started from, so that `scripts/run.sh FILE` opens FILE as the user named it. Run against a copy of
# the script in a tree whose build and program are stand-ins that say where they ran and with what.
#   check-run.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

project="$work/project"
mkdir -p "$project/scripts" "$project/build-release/app" "$work/elsewhere"
cp "$source_dir/scripts/run.sh" "$project/scripts/run.sh"
cat >"$project/scripts/build.sh" <<'STUB'
#!/usr/bin/env bash
echo "build $* in $PWD"
STUB
cat >"$project/build-release/app/vantrel" <<'STUB'
#!/usr/bin/env bash
echo "vantrel in $PWD:"
printf '[%s]\n' "$@"
STUB
chmod +x "$project/scripts/build.sh" "$project/build-release/app/vantrel"

actual="$(cd "$work/elsewhere" && ../project/scripts/run.sh "a file.bin" --version)"
expected="build release in $project
vantrel in $work/elsewhere:
[a file.bin]
[--version]"
if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual" >&2
    exit 1
fi
