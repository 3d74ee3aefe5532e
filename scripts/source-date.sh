#!/usr/bin/env bash
# Prints the time the package's files carry, in seconds since 1970: SOURCE_DATE_EPOCH when it is
# set, else the time of the tree's last commit, else (a tree without git) that of its newest file.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
  echo "$SOURCE_DATE_EPOCH"
elif command -v git >/dev/null && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$root" log -1 --format=%ct
else
  find "$root/src" "$root/packaging" "$root/examples" "$root/CMakeLists.txt" -type f \
    -printf '%T@\n' | sort -n | tail -n1 | cut -d. -f1
fi
