#!/usr/bin/env bash
# Installs with apt-get what TALLYWICK needs on Debian 12, for one of three uses; each takes in
# the ones before it. Does nothing (and asks for nothing) when every package is installed.
#
#   scripts/setup-deps.sh --run       building and running it (scripts/demo.sh)
#   scripts/setup-deps.sh --desktop   and a headless desktop to run it on (scripts/with-desktop.sh)
#   scripts/setup-deps.sh --tests     and every tool of the tests (scripts/test-all.sh; the default)
#   scripts/setup-deps.sh --list USE  prints the packages of USE, one a line, and installs nothing
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build qt6-base-dev libgl-dev
  libcups2-dev  # the Qt backend asks CUPS for its printers
  # the page fonts: "ttype" does not exist, so Qt falls back by family
  fonts-dejavu-core fonts-liberation2
)
desktop_packages=(
  # a headless desktop: X server, window manager, D-Bus session and the accessibility bus
  xvfb openbox x11-utils dbus at-spi2-core
)
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev  # the fuzz targets and their sanitizer runtimes (only recommended by clang)
  clang-format              # the layout of the sources is checked
  # the end-to-end tests: keystrokes, the accessibility tree, the clipboard, PDFs, screenshots
  xdotool python3-pyatspi xclip poppler-utils imagemagick
  strace                    # which files the program opens
  faketime libfaketime      # a clock of the test's own, for backups made while the clock goes back
  cups printer-driver-cups-pdf  # a private CUPS scheduler with a PDF printer
  lintian desktop-file-utils    # the Debian package and its desktop entry are checked
  qpdf                          # the kept PDF/A copy of a posted invoice is checked for a sound structure
)

usage() {
  echo "usage: $0 [--run | --desktop | --tests] | --list (--run | --desktop | --tests)" >&2
  exit 2
}

list=0
if [[ "${1:-}" == --list ]]; then
  list=1
  shift
fi
case "${1:---tests}" in
  --run) packages=("${run_packages[@]}") ;;
  --desktop) packages=("${run_packages[@]}" "${desktop_packages[@]}") ;;
  --tests) packages=("${run_packages[@]}" "${desktop_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac
(($# <= 1)) || usage

if ((list)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup-deps: every package is installed"
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "setup-deps: not root and no sudo; install as root: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
# Recommended packages are left out: what is needed is named above (clang's runtimes, say), and
# the rest (GTK themes for Qt, the LLVM tool set, printer drivers) would only add weight.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "${missing[@]}" </dev/null
