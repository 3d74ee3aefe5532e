#!/usr/bin/env bash
# Runs every benchmark program of the build tree (bench/*_bench, bench/qt/*_bench) and prints
# their figures: each program's way beside its baseline and the ratio, with the ratio it is to
# stay at or below. Fails when a benchmark program fails or reports an error; a ratio above its target
# is printed as missed but fails the stage only with TW_BENCH_STRICT=1, since shared machines
# time unevenly.
#
#   scripts/stages/bench.sh     (TW_BUILD_DIR=build, the tree the test command builds)
#
# The figures are printed once, as a table at the end. With TW_BENCH_FIGURES=FILE the table goes
# into FILE instead, for the test command to print at the end of its log.
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TW_BUILD_DIR:-build}
STRICT=${TW_BENCH_STRICT:-0}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# The ratio each figure is to stay at or below, by the start of its name.
target_of() {
  case "$1" in
    "paste of 32767 against 2000 characters"*) echo 20 ;;
    "paste of 32767 characters, the New Code description against the prompt"*) echo 2 ;;
    "export-csv"*" on one CPU:"*) echo 4 ;;
    "check of"*" on one CPU:"*) echo 6 ;;
    "aging of"*" on one CPU:"*) echo 4 ;;
    "repaint with the 32767 x 16000 logo"*|"peak memory rise"*|*logo*) echo 2 ;;
    "start-up"*) echo 1.3 ;;
    "repaint"*) echo 1.5 ;;
    "printing the report"*|*print*) echo 1.3 ;;
    "report of"*) echo 5 ;;
    "FindCustomer"*|"RemoveRecordsByKey"*|*report*) echo 2 ;;
    *) echo "" ;;
  esac
}

mapfile -t programs < <(find -L "$BUILD/bench" -maxdepth 1 -type f -name '*_bench' -perm -u+x | sort)
if ((${#programs[@]} == 0)); then
  echo "bench: no benchmark programs under $BUILD/bench (build the tree first)"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  echo "==== bench: $name"
  # Debian's Google Benchmark is built without NDEBUG and says so on every run; that concerns
  # only the library's own checks, which time both sides of each ratio alike. Qt's offscreen
  # platform says on every window shown that it has no window manager to pass size hints to.
  # Each program's figure lines go only into its log; the table below shows them.
  if ! "$program" --benchmark_counters_tabular=true 2>&1 |
    grep -vx -e '\*\*\*WARNING\*\*\* Library was built as DEBUG. Timings may be affected.' \
      -e 'This plugin does not support propagateSizeHints()' |
    tee "$work/$name.log" | grep -v '^figure: '; then
    echo "bench: $name FAILED"
    failed=$((failed + 1))
  elif grep -q "error_occurred\|ERROR OCCURRED" "$work/$name.log"; then
    echo "bench: $name reported an error"
    failed=$((failed + 1))
  fi
done

figures=${TW_BENCH_FIGURES:-/dev/stdout}
[[ "$figures" == /dev/stdout ]] || : >"$figures"
echo "==== bench: figures (medians; ratio = the program's time over its baseline's)" >>"$figures"
missed=0
while IFS= read -r line; do
  figure=${line#figure: }
  ratio=$(sed -E 's/.*ratio ([0-9.]+).*/\1/' <<<"$line")
  target=$(target_of "$figure")
  verdict="  [no target]"
  if [[ -n "$target" ]]; then
    if awk -v r="$ratio" -v t="$target" 'BEGIN {exit !(r <= t)}'; then
      verdict="  [target <= $target: met]"
    else
      verdict="  [target <= $target: MISSED]"
      missed=$((missed + 1))
    fi
  fi
  echo "$figure$verdict" >>"$figures"
done < <(cat "$work"/*.log | grep '^figure: ')
if ((missed > 0 && STRICT != 1)); then
  echo "bench: $missed target(s) missed; on a shared machine a miss says more about the machine's" \
    "load than about TALLYWICK and does not fail the run: check on a quiet machine with" \
    "TW_BENCH_STRICT=1 TW_BUILD_DIR=$BUILD scripts/stages/bench.sh" >>"$figures"
fi
[[ "$figures" == /dev/stdout ]] ||
  echo "bench: $(grep -c '  \[' "$figures") figures, $missed target(s) missed; the table ends the log"

if ((failed > 0)); then
  echo "bench: $failed benchmark program(s) failed"
  exit 1
fi
if ((missed > 0 && STRICT == 1)); then
  echo "bench: $missed target(s) missed"
  exit 1
fi
