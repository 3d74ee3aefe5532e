#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer (TW_SANITIZE=ON) and
# runs the unit and qt tests in it. Every sanitizer report ends the test process with an error,
# leaks included, so any report fails its test and the stage.
#
#   scripts/stages/sanitize.sh     (TW_ASAN_BUILD_DIR=build-asan to build somewhere else)
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TW_ASAN_BUILD_DIR:-build-asan}
JOBS=$(nproc)

# The same options while building (the test listing runs every test program once) and testing.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/stages/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

# GCC 12 with -fsanitize=address warns "may be used uninitialized" inside <regex> and
# <functional> where nothing is; that warning stays with the ordinary build.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON \
  -DTW_BUILD_TESTS=ON -DTW_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized >"$log" 2>&1 ||
  { cat "$log"; echo "sanitize: configuring failed"; exit 1; }
cmake --build "$BUILD" -j "$JOBS" || { echo "sanitize: building failed"; exit 1; }
ctest --test-dir "$BUILD" -L '^(unit|qt)$' --output-on-failure --no-tests=error --timeout 300 \
  -j "$JOBS"
