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
  file          # cpack's Debian generator looks through the program's libraries with it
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
# apt may be busy just after a machine starts (unattended-upgrades, a desktop's updater): every
# apt-get call waits for apt's locks, up to TW_APT_WAIT seconds (15 minutes), and the wait is told
# once, with the process that holds the lock.
wait_limit=${TW_APT_WAIT:-900}
told=0
tell_wait() {  # $1: apt's own line naming the lock and its holder
  ((told)) && return 0
  told=1
  local limit="$((wait_limit / 60)) minutes"
  ((wait_limit >= 120)) || limit="$wait_limit seconds"
  echo "setup-deps: apt is busy, waiting up to $limit: ${1#E: }"
}
# Passes apt's output on, except its lines about waiting for a lock: the first is told once, the
# repeats are dropped. An error (a wait that ran out, say) is passed on as it is.
filter_waits() {
  local line
  while IFS= read -r line; do
    line=${line//$'\r'/}
    if [[ "$line" == "Waiting for cache lock"* ]]; then
      tell_wait "$line"
    else
      printf '%s\n' "$line"
    fi
  done
}
apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$wait_limit" \
    "$@" </dev/null
}

# DPkg::Lock::Timeout makes an install wait for dpkg's lock; apt-get update takes the lock of its
# lists without waiting, so it is tried again while another process holds that one.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$SECONDS
while ! apt_get update >"$log" 2>&1; do
  if ! grep -q 'Could not get lock' "$log" || ((SECONDS - started >= wait_limit)); then
    cat "$log"
    echo "setup-deps: apt-get update failed" >&2
    exit 1
  fi
  tell_wait "$(grep -m1 'Could not get lock' "$log")"
  sleep 5
done
filter_waits <"$log"
# Recommended packages are left out: what is needed is named above (clang's runtimes, say), and
# the rest (GTK themes for Qt, the LLVM tool set, printer drivers) would only add weight.
apt_get install -y --no-install-recommends "${missing[@]}" 2>&1 | filter_waits
exit "${PIPESTATUS[0]}"
