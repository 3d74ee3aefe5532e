#!/usr/bin/env bash
# Builds the Debian package of TALLYWICK from the build tree with cpack, checks that it holds
# the program, the desktop entry, the icon and the demo shop, and installs it on this machine
# (the end-to-end test test_package then starts the installed program).
#
#   scripts/stages/package.sh     (TW_BUILD_DIR=build, the tree the test command builds)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TW_BUILD_DIR:-build}

log() { echo "package: $*"; }

[[ -x "$BUILD/tallywick" ]] || { log "$BUILD/tallywick is not built"; exit 1; }
rm -f "$BUILD"/tallywick_*.deb
(cd "$BUILD" && cpack -G DEB)
deb=$(ls "$BUILD"/tallywick_*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || { log "cpack made no .deb in $BUILD"; exit 1; }
log "built $deb"

contents=$(dpkg-deb -c "$deb")
missing=0
for wanted in ./usr/bin/tallywick ./usr/share/applications/tallywick.desktop \
  ./usr/share/pixmaps/tallywick.xpm ./usr/share/tallywick/demo-shop/win_f1.pas \
  ./usr/share/tallywick/demo-shop/win_f2.pas ./usr/share/tallywick/demo-shop/win_f3.pas \
  ./usr/share/tallywick/demo-shop/win_f4.pas ./usr/share/tallywick/demo-shop/win_f5.pas \
  ./usr/share/tallywick/demo-shop/win_f6.pas ./usr/share/tallywick/demo-shop/mylogo.bmp; do
  if ! grep -qE " ${wanted//./\\.}\$" <<<"$contents"; then
    log "the package lacks $wanted"
    missing=1
  fi
done
((missing == 0)) || { echo "$contents"; exit 1; }
log "holds the program, the desktop entry, the icon and the demo shop"

sudo=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { log "not root and no sudo: install $deb as root"; exit 1; }
  sudo=(sudo)
fi
# apt-get resolves the libraries the package depends on; it wants a path with a slash.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall \
  "$(realpath "$deb")" </dev/null
dpkg-query -W -f='${Package} ${Version} ${Status}\n' tallywick
log "installed: $(command -v tallywick)"
