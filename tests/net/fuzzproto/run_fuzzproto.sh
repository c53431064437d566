#!/bin/sh
# Builds the message protocol fuzzer with clang in a build directory of its
# own and replays the checked-in corpus under the sanitizers (each input once),
# then, given libFuzzer arguments, fuzzes.
#   run_fuzzproto.sh <build dir> <libs> [more libFuzzer arguments, e.g. -max_total_time=60]
# <libs>: the built quarn_results, quarn_entries, quarn_frame and
# quarn_database libraries, separated by ":". Without further arguments only
# the corpus is replayed; with them, new inputs go to <build dir>/new-corpus
# and a crashing input to <build dir>/crash-*, never into the checked-in
# corpus.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run_fuzzproto.sh <build dir> <libs> [libFuzzer args]}
libs=${2:?usage: run_fuzzproto.sh <build dir> <libs> [libFuzzer args]}
shift 2
command -v clang++ >/dev/null || { echo "run_fuzzproto.sh: clang++ is missing" >&2; exit 1; }
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DQUARN_LIBS="$libs" >/dev/null
cmake --build "$build" -j 2 >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
if [ $# -eq 0 ]; then
    exec "$build/fuzz_protocol" -runs=0 "$here/corpus"
fi
mkdir -p "$build/new-corpus"
exec "$build/fuzz_protocol" -artifact_prefix="$build/crash-" "$@" "$build/new-corpus" "$here/corpus"
