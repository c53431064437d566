#!/bin/sh
# Builds the transport and its stress test with clang and ThreadSanitizer in
# a build directory of its own and runs it; any report fails the test. A
# canary race first shows that the suppressions leave races of ours visible.
#   run_tsan.sh <build dir> <path of the built quarn_database library>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run_tsan.sh <build dir> <quarn_database library>}
dblib=${2:?usage: run_tsan.sh <build dir> <quarn_database library>}
command -v clang++ >/dev/null || { echo "run_tsan.sh: clang++ is missing" >&2; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DQUARN_DATABASE_LIB="$dblib" >/dev/null
cmake --build "$build" -j 2 >/dev/null
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$here/tsan.supp"
# Some kernels place mappings where ThreadSanitizer does not expect them;
# without address randomisation it always finds its layout.
run() {
    if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
        setarch "$(uname -m)" -R "$@"
    else
        "$@"
    fi
}
# The suppressions must not hide a race of ours inside a Qt call.
status=0
run "$build/tsan_canary" >"$build/canary.log" 2>&1 || status=$?
if [ "$status" -ne 66 ]; then
    echo "run_tsan.sh: the canary race was not reported (exit $status): tsan.supp hides too much" >&2
    cat "$build/canary.log" >&2
    exit 1
fi
run "$build/tst_netstress_tsan"
