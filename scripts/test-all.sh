#!/usr/bin/env bash
# Installs the packages the tests need (and nothing else: the Debian package is checked in a
# folder of its own, never installed), builds TALLYWICK from scratch with warnings as errors and
# runs every test: the unit and qt labels in parallel, a plain Release tree's unit tests, the
# sanitizer tree, the fuzz targets, the package, the end-to-end label one at a time on a private
# headless desktop, and the benchmarks. Ends with the line "N passed, N failed", then every
# benchmark figure with its target, and a non-zero exit code when anything failed.
#
#   scripts/test-all.sh            (TW_BUILD_DIR=other-dir to build somewhere else than build/)
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD=${TW_BUILD_DIR:-build}
RELEASE_BUILD=${TW_RELEASE_BUILD_DIR:-build-plain}
JOBS=$(nproc)
WORK=$(mktemp -d)
RESULTS=$WORK/results  # one line per test run: passed failed

# A private runtime folder for this run, as a desktop session has one: Qt warns on every start
# without it, and nothing of the run mixes with a session's own.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# ---------------------------------------------------------------- the stages, in order
# A stage is a function stage_<name>; the ones in FATAL stop the run when they fail, the others
# count their failures and let the rest run. Further stages go into this list where they belong:
# the .deb before e2e (which starts the program extracted from it), the benchmarks last.
STAGES=(deps format configure build unit_qt release sanitize fuzz package e2e bench)
FATAL=" deps configure build "

stage_deps() {
  bash scripts/setup-deps.sh --tests
}

stage_format() {
  # Every source file as clang-format lays it out (.clang-format at the top of the tree).
  local files bad
  mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
  mapfile -t bad < <(clang-format --dry-run -Werror "${files[@]}" 2>&1 |
    sed -nE 's/^([^: ]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | uniq)
  if ((${#bad[@]})); then
    echo "format: ${#bad[@]} of ${#files[@]} files are not laid out as .clang-format says:"
    printf '  %s\n' "${bad[@]}"
    echo "format: clang-format -i FILE lays a file out; clang-format --dry-run FILE shows where"
    return 1
  fi
  echo "format: all ${#files[@]} files of src/ tests/ bench/ fuzz/ follow .clang-format"
}

stage_configure() {
  rm -rf "$BUILD"
  # The build also checks every include line of src/ against the folder libraries' link table.
  # CMake's report of what it found (Qt's optional parts among it) is kept for a failure.
  if ! cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=ON \
    -DTW_WERROR=ON >"$WORK/configure.log" 2>&1; then
    cat "$WORK/configure.log"
    return 1
  fi
  echo "configure: $BUILD (RelWithDebInfo, tests, warnings as errors)"
}

stage_build() {
  # Listing the qt tests at build time must not need a display.
  QT_QPA_PLATFORM=offscreen cmake --build "$BUILD" -j "$JOBS"
}

stage_release() {
  # The plain build anyone would start with: GCC, the default generator, Release, all targets,
  # no options; then its unit tests.
  rm -rf "$RELEASE_BUILD"
  CXX=g++ cmake -S . -B "$RELEASE_BUILD" -DCMAKE_BUILD_TYPE=Release >"$WORK/release-configure.log" 2>&1 ||
    { cat "$WORK/release-configure.log"; echo "release: configuring $RELEASE_BUILD failed"; return 1; }
  cmake --build "$RELEASE_BUILD" -j "$JOBS" >"$WORK/release-build.log" 2>&1 ||
    { tail -n 60 "$WORK/release-build.log"; echo "release: building $RELEASE_BUILD failed"; return 1; }
  echo "release: built every target of $RELEASE_BUILD (g++, Release)"
  run_tests ctest --test-dir "$RELEASE_BUILD" -L '^unit$' --no-tests=error --timeout 120 -j "$JOBS" \
    --output-on-failure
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
  # The .deb is built, checked and extracted into $BUILD/package-root, where the end-to-end test
  # test_package starts its program; nothing is installed on this machine.
  TW_BUILD_DIR="$BUILD" bash scripts/stages/package.sh
}

stage_bench() {
  # The figures are printed, and repeated after the final count; a missed target fails the stage
  # only with TW_BENCH_STRICT=1.
  TW_BUILD_DIR="$BUILD" bash scripts/stages/bench.sh | tee "$WORK/bench.log"
}

stage_e2e() {
  TW_PACKAGE_ROOT=$(realpath "$BUILD")/package-root run_tests bash scripts/with-desktop.sh \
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
# The benchmark figures, each with its target, as the bench stage printed them last.
if [[ -f "$WORK/bench.log" ]]; then
  sed -n '/^==== bench: figures/,$p' "$WORK/bench.log" | grep -v '^==== bench: figures' |
    grep -v '^bench: '
fi
((${#failed_stages[@]} == 0 && failed == 0))
