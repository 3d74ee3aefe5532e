#!/usr/bin/env bash
# Makes the Debian package of TALLYWICK from the demo's Release tree (build-demo/), with only the
# packages that building needs (scripts/setup-deps.sh --run), none of the test tools. Prints the
# file made, which `sudo apt install ./build-demo/tallywick_VERSION_amd64.deb` installs and
# `sudo apt remove tallywick` removes again.
#
#   scripts/package.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-demo

TW_DEMO_BUILD_ONLY=1 bash "$root/scripts/demo.sh"
# The package's file times are those of the last commit, so that one commit always gives the
# same .deb; outside a git checkout, those of the newest source file.
SOURCE_DATE_EPOCH=$(bash "$root/scripts/source-date.sh")
export SOURCE_DATE_EPOCH
rm -f "$build"/tallywick_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/tallywick_*.deb)
echo "package: made $deb"
echo "package: install it with:  sudo apt install $deb"
echo "package: remove it with:   sudo apt remove tallywick"
