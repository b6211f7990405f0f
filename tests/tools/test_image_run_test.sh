#!/usr/bin/env bash
# tools/test-image: a version the image cannot hold is refused and nothing is
# written; an absolute name is written where named, not in the run folder;
# --version is the version the controller flash compares, so one equal to the
# controller's APP is refused.
# Usage: test_image_run_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
root=$(mktemp -d); trap 'rm -rf "$root"' EXIT
ln -s "$build" "$root/native"
export KELVANE_BUILD_ROOT=$root
unset KELVANE_SIM_WORLD KELVANE_SIM_JOURNAL
failed=0
"$src/tools/test-image" --version "$(printf 'x%.0s' $(seq 80))" bad.rom >"$root/out" 2>&1
code=$?
[ $code -eq 2 ] || { echo "80-character version: exit $code"; failed=1; }
[ ! -e "$root/world" ] || { echo "written for a refused version:"; ls -A "$root/world"; failed=1; }
"$src/tools/test-image" --version 5.260.02-3958 "$root/same.rom" >"$root/out" 2>&1 ||
    { echo "tool: exit $?"; cat "$root/out"; failed=1; }
[ "$(stat -c %s "$root/same.rom" 2>/dev/null)" = 65536 ] || { echo "no 64 KiB image at the absolute name"; failed=1; }
[ ! -e "$root/world" ] || { echo "the absolute name was written in the run folder"; failed=1; }
"$src/run" /c0 download file="$root/same.rom" nosigchk >"$root/out" 2>"$root/err"
code=$?
[ $code -eq 255 ] || { echo "same version: exit $code"; failed=1; }
grep -q "The image file has older version than or same as that on the controller" "$root/out" ||
    { echo "same version not refused:"; cat "$root/out" "$root/err"; failed=1; }
[ $failed -eq 0 ] && echo "ok"
exit $failed
