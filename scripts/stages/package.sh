#!/usr/bin/env bash
# Builds the Debian package of TALLYWICK from the build tree with cpack and checks it without
# installing it on this machine: two builds are byte for byte the same; lintian --pedantic finds
# nothing; it depends on the page fonts; it holds the program (stripped, no .comment), the desktop
# entry (desktop-file-validate passes it), the icons, the manual page, the copyright file, the
# changelog and the demo shop; and dpkg installs it into an empty root folder and removes it from
# there again, leaving nothing behind. The package is left extracted in $BUILD/package-root, where
# the end-to-end test test_package starts its program (TW_PACKAGE_ROOT names the folder).
#
#   scripts/stages/package.sh     (TW_BUILD_DIR=build, the tree the test command builds)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
BUILD=${TW_BUILD_DIR:-build}

log() { echo "package: $*"; }
fail() {
  log "$*"
  exit 1
}

for tool in cpack dpkg-deb dpkg lintian desktop-file-validate readelf man convert cmp; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup-deps.sh --tests"
done
[[ -x "$BUILD/tallywick" ]] || fail "$BUILD/tallywick is not built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The file times of the last commit, as scripts/package.sh gives them.
SOURCE_DATE_EPOCH=$(bash scripts/source-date.sh)
export SOURCE_DATE_EPOCH
make_deb() {  # cpack in $BUILD; prints the .deb's path
  rm -f "$BUILD"/tallywick_*.deb
  (cd "$BUILD" && cpack -G DEB) >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; } >&2
  local made
  made=$(ls "$BUILD"/tallywick_*.deb 2>/dev/null | head -n1)
  [[ -n "$made" ]] || fail "cpack made no .deb in $BUILD" >&2
  realpath "$made"
}
deb=$(make_deb)
cp "$deb" "$work/first.deb"
sleep 1  # a time taken from the clock would differ between the two packages
deb=$(make_deb)
cmp -s "$work/first.deb" "$deb" ||
  fail "two packages of the same tree differ (the build time, or another time, is in them)"
version=$(dpkg-deb -f "$deb" Version)
log "built $deb ($(dpkg-deb -f "$deb" Installed-Size) KiB installed, section $(dpkg-deb -f "$deb" Section))"
log "built twice, byte for byte the same (file times of $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC)"

# ---------------------------------------------------------------- lintian
# lintian says once that it runs as root; that notice is not about the package. Every tag, down
# to the pedantic ones, fails the package; an override in packaging/lintian-overrides says why.
# The overrides are written for the Release program that scripts/package.sh packages. In another
# build type the compiler lays the program's texts out otherwise, so an override of a word that
# only the Release layout runs together may go unused there; that one tag is then not counted.
unused='^$'
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[[ "$build_type" == Release ]] || unused='^[WI]: tallywick: (mismatched|unused)-override '
lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges is not recommended!$' |
  grep -vE "$unused" >"$work/lintian.log" || true
cat "$work/lintian.log"
grep -qE '^[EWIPX]: ' "$work/lintian.log" && fail "lintian --pedantic finds something in the package"
log "lintian --pedantic: nothing found${build_type:+ ($build_type program)}"

depends=$(dpkg-deb -f "$deb" Depends)
for font in fonts-dejavu-core fonts-liberation2; do
  [[ ", $depends," == *", $font,"* ]] || fail "the package does not depend on $font: $depends"
done

# ---------------------------------------------------------------- the files
root=$BUILD/package-root
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
root=$(realpath "$root")

missing=0
for wanted in usr/bin/tallywick usr/share/applications/tallywick.desktop \
  usr/share/pixmaps/tallywick.xpm usr/share/icons/hicolor/48x48/apps/tallywick.png \
  usr/share/icons/hicolor/256x256/apps/tallywick.png usr/share/man/man1/tallywick.1.gz \
  usr/share/doc/tallywick/copyright usr/share/doc/tallywick/changelog.gz \
  usr/share/lintian/overrides/tallywick \
  usr/share/tallywick/demo-shop/{win_f1.pas,win_f2.pas,win_f3.pas,win_f4.pas,win_f5.pas,win_f6.pas,mylogo.bmp}; do
  if [[ ! -f "$root/$wanted" ]]; then
    log "the package lacks /$wanted"
    missing=1
  fi
done
((missing == 0)) || { dpkg-deb -c "$deb"; fail "files are missing"; }

problems=()
readelf -S "$root/usr/bin/tallywick" | grep -qE '\.(symtab|debug_)' &&
  problems+=("/usr/bin/tallywick is not stripped")
readelf -S "$root/usr/bin/tallywick" | grep -qF '.comment' &&
  problems+=("/usr/bin/tallywick keeps a .comment section")
# The README tells the shop how big the installed program is; a figure more than a quarter off
# is no longer true.
readme_kb=$(sed -nE 's/.*stripped, about ([0-9]+) KB.*/\1/p' README.md | head -n1)
program_kb=$(($(stat -c %s "$root/usr/bin/tallywick") / 1024))
if [[ -z "$readme_kb" ]]; then
  problems+=("README.md gives no figure \"stripped, about N KB\" for the program")
elif ((program_kb * 4 < readme_kb * 3 || program_kb * 4 > readme_kb * 5)); then
  problems+=("the stripped program is $program_kb KB, the README says about $readme_kb KB")
fi
desktop-file-validate "$root/usr/share/applications/tallywick.desktop" >"$work/desktop.log" 2>&1 ||
  problems+=("desktop-file-validate rejects the desktop entry: $(cat "$work/desktop.log")")
[[ -s "$work/desktop.log" ]] && problems+=("desktop-file-validate: $(cat "$work/desktop.log")")

png_size() {  # the width and height of a PNG file, from its header
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}
for size in 48 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/tallywick.png
  [[ "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" == PNG ]] || problems+=("$icon is not a PNG")
  [[ "$(png_size "$icon")" == "${size}x$size" ]] ||
    problems+=("the ${size}x$size icon is $(png_size "$icon")")
  # Drawn at its size, its edges are smoothed; the 32 px picture of 16 colours enlarged is not.
  colours=$(convert "$icon" -format %k info:)
  ((colours > 16)) || problems+=("the ${size}x$size icon has $colours colours: an enlarged picture?")
done

for gz in usr/share/man/man1/tallywick.1.gz usr/share/doc/tallywick/changelog.gz; do
  [[ "$(od -An -tu4 -j4 -N4 "$root/$gz" | tr -d ' ')" == 0 ]] ||
    problems+=("/$gz carries a time stamp (gzip -n leaves it out)")
done
man_page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/tallywick.1.gz" 2>"$work/man.log")
[[ -s "$work/man.log" ]] && problems+=("man warns about tallywick(1): $(cat "$work/man.log")")
grep -q '^NAME' <<<"$man_page" || problems+=("tallywick(1) has no NAME section")

changelog_version=$(zcat "$root/usr/share/doc/tallywick/changelog.gz" |
  dpkg-parsechangelog -l - -S Version 2>&1) || problems+=("the changelog does not parse: $changelog_version")
[[ "$changelog_version" == "$version" ]] ||
  problems+=("the changelog's latest version is $changelog_version, the package's $version")
head -n1 "$root/usr/share/doc/tallywick/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  problems+=("the copyright file is not in the machine-readable format")

if ((${#problems[@]})); then
  printf 'package: %s\n' "${problems[@]}"
  fail "${#problems[@]} problem(s) with the package's files"
fi
log "depends on the page fonts: $depends"
log "holds a stripped program of $program_kb KB (README: about $readme_kb KB) without .comment, a valid desktop entry, 48 and 256 px icons, tallywick(1), the" \
  "copyright file, the changelog of $version and the demo shop"

# ---------------------------------------------------------------- installing and removing
# Into an empty root of its own; the libraries the package depends on are not there, hence
# --force-depends. The package has no maintainer scripts, so nothing runs inside that root.
target=$work/dpkg-root
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/lib/dpkg/triggers"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
dpkg_in_target=(dpkg --root="$target" --log="$work/dpkg.log" --force-depends)
((EUID == 0)) || dpkg_in_target+=(--force-not-root)
"${dpkg_in_target[@]}" -i "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "dpkg cannot install the package into $target"; }
status=$(dpkg-query --admindir="$target/var/lib/dpkg" -W -f='${Status}' tallywick)
[[ "$status" == "install ok installed" ]] || fail "after installing, dpkg says: $status"
dpkg-deb -c "$deb" | awk '{print $6}' | sed -E 's|^\./|/|; s|/$||; /^$/d' | sort >"$work/files.deb"
sort "$target/var/lib/dpkg/info/tallywick.list" | sed '/^\/\.$/d' >"$work/files.installed"
diff -u "$work/files.deb" "$work/files.installed" ||
  fail "dpkg lists other files for the installed package than the package holds"
while read -r path; do
  [[ -e "$target$path" ]] || fail "after installing, $path is missing from $target"
done <"$work/files.installed"

"${dpkg_in_target[@]}" --purge tallywick >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "dpkg cannot remove the package from $target"; }
left=$(cd "$target" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
  -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*' | sort)
[[ -z "$left" ]] || fail "removing the package leaves behind: $left"
status=$(dpkg-query --admindir="$target/var/lib/dpkg" -W -f='${Status}' tallywick 2>/dev/null || true)
[[ -z "$status" || "$status" == "unknown ok not-installed" ]] ||
  fail "after removing, dpkg says: $status"
log "installs into an empty root and is removed from it without a trace (dpkg --root)"
log "extracted into $root for the end-to-end test (TW_PACKAGE_ROOT)"
