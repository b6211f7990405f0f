#!/usr/bin/env bash
# ./run over a build folder that is up to date answers with the tool's output
# alone: nothing on standard error, no build announced.
# Usage: run_script_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
root=$(mktemp -d); trap 'rm -rf "$root"' EXIT
ln -s "$build" "$root/native"
KELVANE_BUILD_ROOT=$root "$src/run" -v >"$root/out" 2>"$root/err"
rc=$?
[ $rc -eq 0 ] || { echo "exit $rc"; cat "$root/err"; exit 1; }
[ ! -s "$root/err" ] || { echo "standard error of a run with nothing to build:"; cat "$root/err"; exit 1; }
grep -q '^Kelvane CLI Version ' "$root/out" || { echo "no version line:"; cat "$root/out"; exit 1; }
echo "ok"
