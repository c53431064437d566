#!/bin/sh
# Builds the datagram fuzzer with clang in a build directory of its own and
# replays the checked-in corpus under the sanitizers (each input once).
#   run_fuzz.sh <build dir> [more libFuzzer arguments, e.g. -max_total_time=60]
# Without further arguments only the corpus is replayed; with them, new
# inputs go to <build dir>/new-corpus, never into the checked-in one.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run_fuzz.sh <build dir> [libFuzzer args]}
shift
command -v clang++ >/dev/null || { echo "run_fuzz.sh: clang++ is missing" >&2; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j 2 >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ $# -eq 0 ]; then
    exec "$build/fuzz_datagram" -runs=0 "$here/corpus"
fi
mkdir -p "$build/new-corpus"
exec "$build/fuzz_datagram" "$@" "$build/new-corpus" "$here/corpus"
