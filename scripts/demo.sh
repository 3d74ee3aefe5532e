#!/usr/bin/env bash
# Installs what building and running TALLYWICK need and nothing more, builds the program and
# opens it in a demo shop directory: ./shop in the source tree by default, or the directory given,
# filled from examples/shop/ when it is absent. A shop directory that already exists is used as it
# is, so the demo's invoices are kept. Without a display it stops after saying what to do.
#
#   scripts/demo.sh [shop-directory]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shop=$(realpath -m "${1:-$root/shop}")
build=$root/build-demo

bash "$root/scripts/setup-deps.sh" --run

# The program alone: the tests and benchmarks need tools that only the test command installs.
generator=()
[[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target tallywick

if [[ ! -e "$shop" ]]; then
  mkdir -p "$shop"
  cp "$root"/examples/shop/* "$shop"/
  echo "demo: made the demo shop $shop"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no display to show TALLYWICK on (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "demo: it is built ($build/tallywick) and its shop is ready; start this again from a" >&2
  echo "demo: desktop session, or from ssh -X, or on a private headless one:" >&2
  echo "demo:   scripts/setup-deps.sh --desktop && scripts/with-desktop.sh scripts/demo.sh" >&2
  exit 1
fi
cd "$shop"
echo "demo: starting TALLYWICK in $shop"
exec "$build/tallywick"
