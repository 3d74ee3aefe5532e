#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a bounded time from its committed seed corpus. Fails when any target crashed,
# leaked, hung or ran out of memory; each such input is copied into fuzz/corpus/<target>/, where
# it is to be committed so that the unit tests (fuzz_corpus_test) run it for good.
# Prints the executions per target and ends with a summary line in ctest's wording, so that the
# test command counts each target as one test.
#
#   scripts/stages/fuzz.sh     (TW_FUZZ_BUILD_DIR=build-fuzz, TW_FUZZ_SECONDS=60 per target)
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TW_FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${TW_FUZZ_SECONDS:-60}
PARALLEL=${TW_FUZZ_JOBS:-$(nproc)}

log() { echo "fuzz: $*"; }

command -v clang++ >/dev/null || { log "clang++ is missing: run scripts/setup-deps.sh"; exit 1; }
cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null || { log "configuring $BUILD failed"; exit 1; }
cmake --build "$BUILD" -j "$(nproc)" || { log "building the targets failed"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work" "${scratch:-}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The targets write their data files (and the sync of every rewrite) into $TMPDIR; a memory file
# system keeps that from being the larger part of each run.
scratch=$(mktemp -d -p /dev/shm tallywick-fuzz-XXXXXX 2>/dev/null || mktemp -d)

targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  targets+=("$name")
done

run_target() {  # name: runs one target; its log and exit code go to $work/<name>.*
  local name=$1 program
  program=$(realpath "$BUILD/${1}_fuzz")
  mkdir -p "$work/corpus/$name" "$work/artifacts/$name"
  cp fuzz/corpus/"$name"/* "$work/corpus/$name/" 2>/dev/null
  # -malloc_limit_mb: no input of a few kilobytes justifies a bigger allocation.
  (cd "$work" && TMPDIR=$scratch "$program" -max_total_time="$SECONDS_EACH" \
      -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$name/" "$work/corpus/$name" \
      >"$work/$name.log" 2>&1 </dev/null)
  echo $? >"$work/$name.status"
}

for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= PARALLEL)); do wait -n; done
  log "running $name for $SECONDS_EACH s"
  run_target "$name" &
  pids+=($!)
done
wait
pids=()

failed=0
for name in "${targets[@]}"; do
  status=$(cat "$work/$name.status" 2>/dev/null || echo 1)
  executions=$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$work/$name.log" | grep -Eo '[0-9]+$' | tail -n1)
  found=("$work/artifacts/$name"/*)
  if ((status != 0)) || [[ -e "${found[0]}" ]]; then
    failed=$((failed + 1))
    log "$name FAILED (exit code $status) after ${executions:-?} executions; its log:"
    tail -n 60 "$work/$name.log"
    for artifact in "${found[@]}"; do
      [[ -e "$artifact" ]] || continue
      cp "$artifact" "fuzz/corpus/$name/"
      log "kept fuzz/corpus/$name/$(basename "$artifact"): commit it, fix the fault, and the unit tests run it for good"
    done
  else
    log "$name passed: ${executions:-?} executions in $SECONDS_EACH s"
  fi
done

total=${#targets[@]}
echo "$(((total - failed) * 100 / (total > 0 ? total : 1)))% tests passed, $failed tests failed out of $total"
((failed == 0 && total > 0))
