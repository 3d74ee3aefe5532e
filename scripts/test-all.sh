#!/usr/bin/env bash
# Installs the packages the tests need (and nothing else: the Debian package is checked in a
# folder of its own, never installed), builds TALLYWICK from scratch with warnings as errors and
# runs every test: the unit and qt labels in parallel, a plain Release tree's unit tests, the
# sanitizer tree, the fuzz targets, the package, the end-to-end label one at a time on a private
# headless desktop, and the benchmarks. Ends with every benchmark figure with its target, a table
# of the stages (tests passed and failed, time), and the line "N passed, N failed"; the exit code
# is not zero when anything failed.
#
#   scripts/test-all.sh            (TW_BUILD_DIR=other-dir to build somewhere else than build/)
#   TW_STAGES="build unit_qt bench" scripts/test-all.sh    only these stages, in the usual order
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
BUILD=${TW_BUILD_DIR:-build}
RELEASE_BUILD=${TW_RELEASE_BUILD_DIR:-build-plain}
JOBS=$(nproc)
WORK=$(mktemp -d)
RESULTS=$WORK/results  # one line per test run: stage passed failed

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
if [[ -n "${TW_STAGES:-}" ]]; then
  chosen=()
  for stage in "${STAGES[@]}"; do
    [[ " $TW_STAGES " == *" $stage "* ]] && chosen+=("$stage")
  done
  for wanted in $TW_STAGES; do
    [[ " ${STAGES[*]} " == *" $wanted "* ]] ||
      { echo "test-all: no stage '$wanted' (the stages: ${STAGES[*]})" >&2; exit 2; }
  done
  STAGES=("${chosen[@]}")
fi

# What each stage is, for the table at the end.
declare -A STAGE_TITLE=(
  [deps]="packages (setup-deps.sh)" [format]="source layout (clang-format)"
  [configure]="configure $BUILD/" [build]="build $BUILD/"
  [unit_qt]="unit and qt tests, $BUILD/" [release]="unit tests, plain Release $RELEASE_BUILD/"
  [sanitize]="unit and qt tests, sanitizers build-asan/" [fuzz]="fuzz targets"
  [package]="Debian package" [e2e]="end-to-end tests" [bench]="benchmarks"
)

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
    --timeout 120 -j "$JOBS" || return
  # A parameterised test names its case in the log by its PrintTo; without one GoogleTest dumps
  # the case's bytes, which reads like memory gone wrong.
  local program dumps=()
  for program in "$BUILD"/tests/*_test; do
    [[ -x "$program" ]] || continue
    QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests 2>/dev/null | grep -q 'byte object <' &&
      dumps+=("$(basename "$program")")
  done
  if ((${#dumps[@]})); then
    echo "unit_qt: these tests print their cases as bytes (give the case a PrintTo): ${dumps[*]}"
    return 1
  fi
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
  # The table of figures is printed once, at the end of the log; a missed target fails the stage
  # only with TW_BENCH_STRICT=1.
  TW_BUILD_DIR="$BUILD" TW_BENCH_FIGURES="$WORK/figures" bash scripts/stages/bench.sh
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

# Adds to the current stage's counts and the totals of the final line.
count_result() {
  echo "$current_stage $1 $2" >>"$RESULTS"
}

failures_so_far() {
  awk '{f += $3} END {print f + 0}' "$RESULTS"
}

# "1 min 05 s" or "42 s"
duration() {
  if (($1 >= 60)); then
    printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
  else
    printf '%d s' "$1"
  fi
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
: >"$WORK/stages"
failed_stages=()
for stage in "${STAGES[@]}"; do
  echo "==== test-all: $stage"
  started=$SECONDS
  failures_before=$(failures_so_far)
  current_stage=$stage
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
  echo "$stage $status $((SECONDS - started))" >>"$WORK/stages"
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

# The benchmark figures, each with its target, once; then the stages; then the one total.
[[ -s "$WORK/figures" ]] && cat "$WORK/figures"
echo "==== test-all: summary"
printf '%-44s %7s %7s %12s\n' stage passed failed time
while read -r stage status seconds; do
  read -r passed failed < <(awk -v s="$stage" '$1 == s {p += $2; f += $3; n++}
    END {if (n) print p + 0, f + 0; else print "-", "-"}' "$RESULTS")
  title=${STAGE_TITLE[$stage]}
  ((status == 0)) || title+=" (FAILED)"
  printf '%-44s %7s %7s %12s\n' "$title" "$passed" "$failed" "$(duration "$seconds")"
done <"$WORK/stages"
read -r passed failed < <(awk '{p += $2; f += $3} END {print p + 0, f + 0}' "$RESULTS")
printf '%-44s %7s %7s %12s\n' "whole run" "$passed" "$failed" "$(duration "$SECONDS")"
if ((${#failed_stages[@]})); then
  echo "test-all: failed: ${failed_stages[*]}"
fi
echo "$passed passed, $failed failed"
((${#failed_stages[@]} == 0 && failed == 0))
