#!/usr/bin/env bash
# Installs what is missing, builds TALLYWICK and opens it in a demo shop directory: ./shop in the
# source tree by default, or the directory given, filled from examples/shop/ when it is absent.
# A shop directory that already exists is used as it is, so the demo's invoices are kept.
#
#   scripts/demo.sh [shop-directory]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shop=$(realpath -m "${1:-$root/shop}")

bash "$root/scripts/setup-deps.sh"

generator=()
[[ -f "$root/build/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j "$(nproc)" --target tallywick

if [[ ! -e "$shop" ]]; then
  mkdir -p "$shop"
  cp "$root"/examples/shop/* "$shop"/
  echo "demo: made the demo shop $shop"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no display; on a headless machine try: scripts/with-desktop.sh scripts/demo.sh" >&2
fi
cd "$shop"
echo "demo: starting TALLYWICK in $shop"
exec "$root/build/tallywick"
