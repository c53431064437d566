#!/bin/sh
# The whole suite once more, built with GCC's AddressSanitizer and
# UndefinedBehaviorSanitizer: any report (a bad access, undefined behaviour,
# a leak) fails the test that caused it.
#   tests/sanitized.sh <source dir> <build dir> <jobs>
# Only the test programs are built (target quarn_test_programs), at -O1 and
# with line tables only, which keeps the second build affordable. The
# tests that make clang builds of their own (ThreadSanitizer, the fuzzers
# with AddressSanitizer and UBSan) are left out: they run with the normal
# suite.
set -eu
src=${1:?usage: sanitized.sh <source dir> <build dir> <jobs>}
build=${2:?usage: sanitized.sh <source dir> <build dir> <jobs>}
jobs=${3:-2}

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_CXX_FLAGS="-O1 -g1 $flags" -DCMAKE_C_FLAGS="-O1 -g1 $flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs" --target quarn_test_programs

# halt_on_error for both, leaks detected; only what Qt's platform plugins
# (offscreen, and libdbus under the X11 one) never free is suppressed.
# No strict_string_checks: it reports the legal strndup of an unterminated
# buffer in libxkbcommon, which the X11 platform calls at start-up.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 -LE 'tsan|clang'
