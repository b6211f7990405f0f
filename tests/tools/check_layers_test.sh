#!/usr/bin/env bash
# The layer check passes a small tree whose includes and calls go downwards (or
# sideways where the table declares it) and fails, naming the file and the
# header or symbol, on each kind of violation: a quoted or an angle-bracketed
# upward include, an include from a .def list, a sideways include between the
# two HBA libraries or between two command families, and an upward call that is
# declared by hand without an include.
# Usage: check_layers_test.sh CHECK_LAYERS [C++ COMPILER]
set -u
script=$1
cxx=${2:-c++}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The clean tree: every include points down or to a declared family.
clean=$work/clean
mkdir -p "$clean" && cd "$clean" && git init -q . || exit 1
put() { mkdir -p "$(dirname "$1")" && printf '%b' "$2" >"$1"; }
put base/ArrayList.h '#pragma once\n'
put base/Globals.cpp '#include <cstdint>\n#include "base/ArrayList.h"\n#include <base/ArrayList.h>\n'
put dispatch/Root.h '#pragma once\n#include "base/ArrayList.h"\n'
put hbalib/it/Qv.h '#pragma once\n#include "hbalib/abi/Frames.h"\n'
put hbalib/ir3/Ir.h '#pragma once\n'
put hbalib/abi/Frames.h '#pragma once\n'
put commands/drives/ShowDrive.cpp '#include "dispatch/Root.h"\n#include "commands/drives/ShowDrive.h"\n'
put commands/drives/ShowDrive.h '#pragma once\n'
put commands/vdconfig/Foreign.h '#pragma once\n'
put commands/controller/Summary.cpp '#include "commands/vdconfig/Foreign.h"\n#include "Local.h"\n'
put model/Ops.def '#include "base/ArrayList.h"\n'
git add -A
"$script" "$clean" >"$work/out" 2>&1 || { fail "clean tree refused:"; cat "$work/out"; }

# Each case adds one file to a copy of the clean tree; the check must fail with
# exactly the given report.
refused() { # FILE CONTENT REPORT
    rm -rf "$work/case" && cp -a "$clean" "$work/case" && cd "$work/case" || exit 1
    put "$1" "$2"
    git add -A
    if "$script" "$work/case" >"$work/out" 2>&1; then
        fail "$1 accepted"
    elif ! grep -qxF "$3" "$work/out"; then
        fail "$1: expected '$3', got:"; cat "$work/out"
    fi
}
refused base/Up.cpp '#include <cstdint>\n#include "dispatch/Root.h"\n' \
    'base/Up.cpp:2: layer base may not include "dispatch/Root.h"'
refused base/Angle.cpp '#  include <dispatch/Root.h>\n' \
    'base/Angle.cpp:1: layer base may not include <dispatch/Root.h>'
refused model/Up.def '#include "dispatch/Root.h"\n' \
    'model/Up.def:1: layer model may not include "dispatch/Root.h"'
refused hbalib/it/Side.cpp '#include "hbalib/ir3/Ir.h"\n' \
    'hbalib/it/Side.cpp:1: layer hbalib/it may not include "hbalib/ir3/Ir.h"'
refused hbalib/ir3/Rel.cpp '#include "../it/Qv.h"\n' \
    'hbalib/ir3/Rel.cpp:1: layer hbalib/ir3 may not include "../it/Qv.h"'
refused commands/drives/Side.cpp '#include "commands/vdconfig/Foreign.h"\n' \
    'commands/drives/Side.cpp:1: layer commands/drives may not include "commands/vdconfig/Foreign.h"'
refused commands/vdconfig/Back.cpp '#include <commands/controller/Summary.h>\n' \
    'commands/vdconfig/Back.cpp:1: layer commands/vdconfig may not include <commands/controller/Summary.h>'
refused newlayer/Thing.cpp '#include "base/ArrayList.h"\n' \
    'newlayer/Thing.cpp: no layer row rules this file'

# Symbols: a build folder of three libraries as CMake lays them out. base calls
# the runtime and, in the refused cases, dispatch or the program's main file
# through a declaration of its own; dispatch calls base.
build() { # DIR BASE_SOURCE
    local dir=$1
    rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
    lib() { # FOLDER TARGET SOURCE
        local obj=$1/CMakeFiles/$2.dir/Unit.cpp.o
        mkdir -p "$(dirname "$obj")"
        printf '%b' "$3" >"$work/unit.cpp"
        "$cxx" -c -o "$obj" "$work/unit.cpp" && ar rc "$1/lib$2.a" "$obj"
    }
    lib base kelvane_base "$2" &&
        lib dispatch kelvane_dispatch 'int baseValue();\nint dispatchRoot() { return baseValue() + 1; }\n' &&
        lib commands/drives kelvane_commands_drives 'int dispatchRoot();\nint showDrive() { return dispatchRoot(); }\n' &&
        printf 'int showDrive();\nint mainOnly() { return 2; }\nint main() { return showDrive(); }\n' >"$work/main.cpp" &&
        "$cxx" -o kelvane "$work/main.cpp" commands/drives/libkelvane_commands_drives.a \
            dispatch/libkelvane_dispatch.a base/libkelvane_base.a dispatch/libkelvane_dispatch.a ||
        { fail "fixture build"; exit 1; }
}
runtime='#include <string>\n#include <cstdio>\nint baseName(const char* s) { std::string t(s); return std::puts(t.c_str()); }\n'
build "$work/ok" "${runtime}int baseValue() { return 1; }\n"
"$script" --symbols "$work/ok" >"$work/out" 2>&1 || { fail "clean build refused:"; cat "$work/out"; }

symbols_refused() { # BASE_SOURCE REPORT
    build "$work/bad" "$runtime$1"
    if "$script" --symbols "$work/bad" >"$work/out" 2>&1; then
        fail "upward call accepted: $2"
    elif ! grep -qxF "$2" "$work/out"; then
        fail "expected '$2', got:"; cat "$work/out"
    fi
}
symbols_refused 'int dispatchRoot();\nint baseValue() { return dispatchRoot(); }\n' \
    'base/Unit.cpp: layer base may not use dispatchRoot() (defined in dispatch)'
symbols_refused 'int mainOnly();\nint baseValue() { return mainOnly(); }\n' \
    'base/Unit.cpp: layer base may not use mainOnly() (defined in no library)'
[ $failed -eq 0 ] && echo "ok"
exit $failed
