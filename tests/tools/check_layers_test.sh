#!/usr/bin/env bash
# The layer check passes on a tree whose includes go downwards and fails, naming
# the file and line, on one upward include.
set -u
script=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work" && git init -q . || exit 1
mkdir -p base dispatch
printf '#include "base/ArrayList.h"\n' > dispatch/Root.cpp
printf '#pragma once\n' > base/ArrayList.h
git add -A
"$script" "$work" >out.txt 2>&1 || { echo "clean tree refused:"; cat out.txt; exit 1; }
printf '#include <cstdint>\n#include "dispatch/Root.h"\n' > base/Globals.cpp
git add -A
if "$script" "$work" >out.txt 2>&1; then echo "upward include accepted"; exit 1; fi
grep -qx 'base/Globals.cpp:2: layer base may not include "dispatch/Root.h"' out.txt || { echo "unexpected report:"; cat out.txt; exit 1; }
echo "ok"
