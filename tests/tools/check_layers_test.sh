#!/usr/bin/env bash
# The layer check passes a small tree whose includes and calls go downwards (or
# sideways where the table declares it) and fails, naming the file and the
# header or symbol, on each kind of violation: a quoted or an angle-bracketed
# upward include, an include from a .def list, a sideways include between the
# two HBA libraries or between two command families, an include of a test's or
# a tool's header, an upward call that is declared by hand without an include,
# a hand-declared call into an HBA library other than its entry point, and a
# call into a layer that only a layer below may use.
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
put tests/support/Support.h '#pragma once\n'
put tests/drives/Probe.cpp '#include "tests/support/Support.h"\n#include "commands/drives/ShowDrive.h"\n'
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
refused commands/drives/Peek.cpp '#include "tests/support/Support.h"\n' \
    'commands/drives/Peek.cpp:1: layer commands/drives may not include "tests/support/Support.h"'
refused core/Main.cpp '#include <tools/bench/Probe.h>\n' \
    'core/Main.cpp:1: layer core may not include <tools/bench/Probe.h>'
refused hbalib/port/Up.cpp '#include "../../tests/support/Support.h"\n' \
    'hbalib/port/Up.cpp:1: layer hbalib/port may not include "../../tests/support/Support.h"'

# Symbols: build folders of a few libraries as CMake lays them out, and the
# tool linked from them (the check reads the runtime from the tool).
lib() { # FOLDER TARGET SOURCE: one archive of the current build folder
    local obj=$1/CMakeFiles/$2.dir/Unit.cpp.o
    mkdir -p "$(dirname "$obj")"
    printf '%b' "$3" >"$work/unit.cpp"
    "$cxx" -c -o "$obj" "$work/unit.cpp" && ar rc "$1/lib$2.a" "$obj"
}
tool() { # MAIN_SOURCE ARCHIVE...
    local main=$1
    shift
    printf '%b' "$main" >"$work/main.cpp" && "$cxx" -o kelvane "$work/main.cpp" "$@"
}
fresh() { rm -rf "$1" && mkdir -p "$1" && cd "$1" || exit 1; }
expect_symbols() { # DIR REPORT (empty: the check passes)
    if [ -z "$2" ]; then
        "$script" --symbols "$1" >"$work/out" 2>&1 || { fail "clean build refused:"; cat "$work/out"; }
    elif "$script" --symbols "$1" >"$work/out" 2>&1; then
        fail "call accepted: $2"
    elif ! grep -qxF "$2" "$work/out"; then
        fail "expected '$2', got:"; cat "$work/out"
    fi
}

# base calls the runtime and, in the refused cases, dispatch or the program's
# main file through a declaration of its own; dispatch calls base.
build() { # DIR BASE_SOURCE
    fresh "$1"
    lib base kelvane_base "$2" &&
        lib dispatch kelvane_dispatch 'int baseValue();\nint dispatchRoot() { return baseValue() + 1; }\n' &&
        lib commands/drives kelvane_commands_drives 'int dispatchRoot();\nint showDrive() { return dispatchRoot(); }\n' &&
        tool 'int showDrive();\nint mainOnly() { return 2; }\nint main() { return showDrive(); }\n' \
            commands/drives/libkelvane_commands_drives.a dispatch/libkelvane_dispatch.a base/libkelvane_base.a \
            dispatch/libkelvane_dispatch.a ||
        { fail "fixture build"; exit 1; }
}
runtime='#include <string>\n#include <cstdio>\nint baseName(const char* s) { std::string t(s); return std::puts(t.c_str()); }\n'
build "$work/ok" "${runtime}int baseValue() { return 1; }\n"
expect_symbols "$work/ok" ""

symbols_refused() { # BASE_SOURCE REPORT
    build "$work/bad" "$runtime$1"
    expect_symbols "$work/bad" "$2"
}
symbols_refused 'int dispatchRoot();\nint baseValue() { return dispatchRoot(); }\n' \
    'base/Unit.cpp: layer base may not use dispatchRoot() (defined in dispatch)'
symbols_refused 'int mainOnly();\nint baseValue() { return mainOnly(); }\n' \
    'base/Unit.cpp: layer base may not use mainOnly() (defined in no library)'

# The HBA libraries: each defines its entry point and an internal function.
# transport calls both entry points; model calls transport, core calls model.
# In the refused cases one of them declares an internal function, or an entry
# point the row above transport does not inherit, by hand.
hba_build() { # DIR TRANSPORT_EXTRA MODEL_EXTRA CORE_EXTRA
    fresh "$1"
    local entries='#include <cstdint>\nextern "C" uint32_t ProcessLibCommandIT(void*);\nextern "C" uint32_t ProcessLibCommandIR3(void*);\nuint32_t QvSendFrame(int);\n'
    lib hbalib/it kelvane_hbalib_it \
        '#include <cstdint>\nuint32_t QvSendFrame(int n) { return n + 1; }\nextern "C" uint32_t ProcessLibCommandIT(void*) { return QvSendFrame(0); }\n' &&
        lib hbalib/ir3 kelvane_hbalib_ir3 \
            '#include <cstdint>\nuint32_t IrSendFrame(int n) { return n + 2; }\nextern "C" uint32_t ProcessLibCommandIR3(void*) { return IrSendFrame(0); }\n' &&
        lib transport kelvane_transport \
            "${entries}uint32_t sendLib(void* r) { return ProcessLibCommandIT(r) + ProcessLibCommandIR3(r)$2; }\n" &&
        lib model kelvane_model "${entries}uint32_t sendLib(void*);\nuint32_t modelSend() { return sendLib(nullptr)$3; }\n" &&
        lib core kelvane_core "${entries}uint32_t modelSend();\nuint32_t coreRun() { return modelSend()$4; }\n" &&
        tool '#include <cstdint>\nuint32_t coreRun();\nint main() { return static_cast<int>(coreRun()); }\n' \
            core/libkelvane_core.a model/libkelvane_model.a transport/libkelvane_transport.a \
            hbalib/it/libkelvane_hbalib_it.a hbalib/ir3/libkelvane_hbalib_ir3.a ||
        { fail "HBA fixture build"; exit 1; }
}
hba_build "$work/hba" "" "" ""
expect_symbols "$work/hba" ""
hba_build "$work/hba" " + QvSendFrame(1)" "" ""
expect_symbols "$work/hba" 'transport/Unit.cpp: layer transport may not use QvSendFrame(int) (defined in hbalib/it)'
hba_build "$work/hba" "" " + ProcessLibCommandIT(nullptr)" ""
expect_symbols "$work/hba" 'model/Unit.cpp: layer model may not use ProcessLibCommandIT (defined in hbalib/it)'
hba_build "$work/hba" "" "" " + QvSendFrame(2)"
expect_symbols "$work/hba" 'core/Unit.cpp: layer core may not use QvSendFrame(int) (defined in hbalib/it)'

# A grant to call is the grant to include: hbalib/port may use output, hbalib/it
# may use hbalib/port but not output through it.
port_build() { # DIR IT_EXTRA
    fresh "$1"
    local log='#include <cstdint>\nvoid debugLog(int, const char*, ...);\n'
    lib output kelvane_output "${log}void debugLog(int, const char*, ...) {}\n" &&
        lib hbalib/port kelvane_hbalib_port "${log}uint32_t HbaTrace(int n) { debugLog(3, \"x\"); return n; }\n" &&
        lib hbalib/it kelvane_hbalib_it \
            "${log}uint32_t HbaTrace(int);\nextern \"C\" uint32_t ProcessLibCommandIT(void*) { $2return HbaTrace(0); }\n" &&
        tool '#include <cstdint>\nextern "C" uint32_t ProcessLibCommandIT(void*);\nint main() { return static_cast<int>(ProcessLibCommandIT(nullptr)); }\n' \
            hbalib/it/libkelvane_hbalib_it.a hbalib/port/libkelvane_hbalib_port.a output/libkelvane_output.a ||
        { fail "port fixture build"; exit 1; }
}
port_build "$work/port" ""
expect_symbols "$work/port" ""
port_build "$work/port" 'debugLog(1, "y"); '
expect_symbols "$work/port" 'hbalib/it/Unit.cpp: layer hbalib/it may not use debugLog(int, char const*, ...) (defined in output)'
[ $failed -eq 0 ] && echo "ok"
exit $failed
