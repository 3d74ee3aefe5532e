#!/usr/bin/env bash
# Installs what is missing, builds TALLYWICK from scratch and runs every test: the unit and qt
# labels in parallel, then the end-to-end label one at a time on a private headless desktop.
# Ends with the line "N passed, N failed" and a non-zero exit code when anything failed.
#
#   scripts/test-all.sh            (TW_BUILD_DIR=other-dir to build somewhere else than build/)
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD=${TW_BUILD_DIR:-build}
JOBS=$(nproc)
WORK=$(mktemp -d)
RESULTS=$WORK/results  # one line per test run: passed failed

# ---------------------------------------------------------------- the stages, in order
# A stage is a function stage_<name>; the ones in FATAL stop the run when they fail, the others
# count their failures and let the rest run. Further stages go into this list where they belong:
# the sanitizer tree and the fuzzing after unit_qt, the .deb before e2e (which installs it).
STAGES=(deps configure build unit_qt sanitize fuzz package e2e bench)
FATAL=" deps configure build "

stage_deps() {
  bash scripts/setup-deps.sh
}

stage_configure() {
  rm -rf "$BUILD"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=ON
}

stage_build() {
  # Listing the qt tests at build time must not need a display.
  QT_QPA_PLATFORM=offscreen cmake --build "$BUILD" -j "$JOBS"
}

stage_unit_qt() {
  run_tests ctest --test-dir "$BUILD" -L '^(unit|qt)$' --output-on-failure --no-tests=error \
    --timeout 120 -j "$JOBS"
}

stage_sanitize() {
  run_tests bash scripts/stages/sanitize.sh
}

stage_fuzz() {
  # Prints a ctest-style summary: each fuzz target counts as one test.
  run_tests bash scripts/stages/fuzz.sh
}

stage_package() {
  # The .deb is built and installed before the end-to-end tests, which start the installed one.
  TW_BUILD_DIR="$BUILD" bash scripts/stages/package.sh
}

stage_bench() {
  # The figures are printed; a missed target fails the stage only with TW_BENCH_STRICT=1.
  TW_BUILD_DIR="$BUILD" bash scripts/stages/bench.sh
}

stage_e2e() {
  run_tests bash scripts/with-desktop.sh \
    ctest --test-dir "$BUILD" -L '^e2e$' --output-on-failure --no-tests=error -j 1
}

# ---------------------------------------------------------------- helpers for stages

# Runs a test command (ctest, or something that runs ctest) and adds its summary to the totals.
# A run that ends without a summary counts as one failure.
run_tests() {
  local log=$WORK/run.log status summary
  "$@" </dev/null 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  summary=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)
  if [[ -n "$summary" ]]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    total=$(sed -E 's/.* out of ([0-9]+)/\1/' <<<"$summary")
    count_result $((total - failed)) "$failed"
  elif ((status != 0)); then
    count_result 0 1
  fi
  return "$status"
}

# Adds to the totals of the final line; for a stage that runs tests of its own (e.g. fuzzing).
count_result() {
  echo "$1 $2" >>"$RESULTS"
}

failures_so_far() {
  awk '{f += $2} END {print f + 0}' "$RESULTS"
}

# ---------------------------------------------------------------- running them

stage_pid=
cleanup() {
  if [[ -n "$stage_pid" ]]; then
    kill -TERM -- "-$stage_pid" 2>/dev/null || true
    wait "$stage_pid" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'echo "test-all: interrupted"; exit 130' INT TERM

: >"$RESULTS"
failed_stages=()
for stage in "${STAGES[@]}"; do
  echo "==== test-all: $stage"
  started=$SECONDS
  failures_before=$(failures_so_far)
  # Each stage runs in a process group of its own, so that an interrupted run ends exactly the
  # processes it started.
  set -m
  "stage_$stage" </dev/null &
  stage_pid=$!
  set +m
  wait "$stage_pid"
  status=$?
  stage_pid=
  echo "==== test-all: $stage ended with $status after $((SECONDS - started)) s"
  if ((status != 0)); then
    failed_stages+=("$stage")
    # A failed stage always shows in the count, even one that ran no test (a broken build).
    if (($(failures_so_far) == failures_before)); then
      count_result 0 1
    fi
    if [[ "$FATAL" == *" $stage "* ]]; then
      break
    fi
  fi
done

read -r passed failed < <(awk '{p += $1; f += $2} END {print p + 0, f + 0}' "$RESULTS")
if ((${#failed_stages[@]})); then
  echo "test-all: failed: ${failed_stages[*]}"
fi
echo "$passed passed, $failed failed"
((${#failed_stages[@]} == 0 && failed == 0))
