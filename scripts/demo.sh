#!/usr/bin/env bash
# Installs what building and running TALLYWICK need and nothing more, builds the program and
# opens it in a demo shop directory: ./shop in the source tree by default, or the directory given,
# filled from examples/shop/ when it is absent. A shop directory that already exists is used as it
# is, so the demo's invoices are kept. Without a display it stops after saying what to do.
#
#   scripts/demo.sh [shop-directory]
#   TW_DEMO_BUILD_ONLY=1 scripts/demo.sh    builds build-demo/ and stops (scripts/package.sh)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shop=$(realpath -m "${1:-$root/shop}")
build=$root/build-demo

bash "$root/scripts/setup-deps.sh" --run

# The program and what installing it takes (its manual page and changelog compressed), without
# the tests and benchmarks, whose tools only the test command installs. `cmake --install
# build-demo --strip` and scripts/package.sh install or package this tree.
generator=()
[[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
[[ "${TW_DEMO_BUILD_ONLY:-0}" == 1 ]] && exit 0

if [[ ! -e "$shop" ]]; then
  mkdir -p "$shop"
  cp "$root"/examples/shop/* "$shop"/
  echo "demo: made the demo shop $shop"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no display to show TALLYWICK on (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "demo: it is built ($build/tallywick) and its shop $shop is ready." >&2
  echo "demo: run scripts/demo.sh again in a terminal of your desktop session, or log in to" >&2
  echo "demo: this machine with ssh -X from a computer that has a desktop and run it there:" >&2
  echo "demo: the window then opens on the screen in front of you." >&2
  exit 1
fi
cd "$shop"
echo "demo: starting TALLYWICK in $shop"
exec "$build/tallywick"
