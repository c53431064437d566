#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer in a build directory of
# their own, for fuzzing sessions:
#   run_fuzz.sh <build dir> [datagram|transport] [libFuzzer arguments]
# Without libFuzzer arguments the target's corpus is replayed; with them
# (e.g. -max_total_time=600) the corpus is replayed first and then fuzzed:
# new inputs go to <build dir>/new-corpus-<target> and a crashing input to
# <build dir>/crash-<target>-*, never into the checked-in corpus. Copy the
# ones worth keeping by hand. The test suite fuzzes each target briefly.
# Run it in a network namespace of its own (tests/isolate.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run_fuzz.sh <build dir> [datagram|transport] [libFuzzer args]}
shift
target=datagram
if [ $# -gt 0 ] && { [ "$1" = datagram ] || [ "$1" = transport ]; }; then
    target=$1
    shift
fi
corpus=$here/corpus
[ "$target" = transport ] && corpus=$here/corpus-transport
command -v clang++ >/dev/null || { echo "run_fuzz.sh: clang++ is missing" >&2; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j 2 --target "fuzz_$target" >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
if [ $# -eq 0 ]; then
    exec "$build/fuzz_$target" -runs=0 "$corpus"
fi
mkdir -p "$build/new-corpus-$target"
exec "$build/fuzz_$target" -artifact_prefix="$build/crash-$target-" "$@" "$build/new-corpus-$target" "$corpus"
