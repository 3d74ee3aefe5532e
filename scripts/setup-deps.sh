#!/usr/bin/env bash
# Installs with apt-get whatever TALLYWICK needs to build and to run its tests on Debian 12.
# Does nothing (and asks for nothing) when every package is already installed.
set -euo pipefail

packages=(
  # building
  build-essential cmake ninja-build qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev  # the fuzz targets and their sanitizer runtimes (only recommended by clang)
  # the page fonts: "ttype" does not exist, so Qt falls back by family
  fonts-dejavu-core fonts-liberation2
  # the end-to-end tests: a headless desktop, keystrokes, the accessibility tree, PDFs, screenshots
  xvfb openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi poppler-utils imagemagick
  strace  # kills and fails the program at each step on the shop's files
)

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
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" </dev/null
