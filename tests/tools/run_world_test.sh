#!/usr/bin/env bash
# ./run takes a relative KELVANE_SIM_WORLD in its run folder, like the file
# names given to kelvane: the world and its lock files are made there, none in
# the caller's folder; an absolute name is kept.
# Usage: run_world_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
root=$(mktemp -d); trap 'rm -rf "$root"' EXIT
ln -s "$build" "$root/native"
mkdir "$root/caller" && cd "$root/caller" || exit 1
failed=0
KELVANE_BUILD_ROOT=$root KELVANE_SIM_WORLD=mine.json "$src/run" /c1 show >"$root/out" 2>"$root/err" ||
    { echo "relative world: exit $?"; cat "$root/err"; failed=1; }
[ -f "$root/world/mine.json" ] || { echo "no world in the run folder"; ls -A "$root/world"; failed=1; }
[ -z "$(ls -A "$root/caller")" ] || { echo "files in the caller's folder:"; ls -A "$root/caller"; failed=1; }
KELVANE_BUILD_ROOT=$root KELVANE_SIM_WORLD=$root/elsewhere.json "$src/run" /c1 show >"$root/out" 2>"$root/err" ||
    { echo "absolute world: exit $?"; cat "$root/err"; failed=1; }
[ -f "$root/elsewhere.json" ] || { echo "the absolute world was not made where named"; failed=1; }
[ $failed -eq 0 ] && echo "ok"
exit $failed
