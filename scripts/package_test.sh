#!/usr/bin/env bash
# Checks the Debian package as a user gets it (after scripts/build.sh deb): its
# dependencies, its desktop entry, metainfo and manual page through the desktop's own
# validators, and the installed layout by running the program unpacked into a throwaway
# root (dpkg -x: no container, nothing installed on this system) headless to its first
# screen and a screenshot, which must equal the one the build tree's program draws.
#   scripts/package_test.sh [DEB]   (default build/release/packages/*.deb)
set -uo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(ls build/release/packages/*.deb 2>/dev/null | head -1)}"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "package_test: no package; run scripts/build.sh deb first" >&2
  exit 2
fi
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, its output kept for a failure
  local name="$1"
  shift
  if out="$("$@" 2>&1)"; then
    passed=$((passed + 1))
    echo "package_test: ok   $name"
  else
    failed=$((failed + 1))
    echo "package_test: FAIL $name"
    printf '%s\n' "$out" | sed 's/^/    /'
  fi
}

depends="$(dpkg-deb -f "$deb" Depends)"
no_dev_packages() { ! grep -E -- '-dev\b' <<<"$depends"; }
check "depends on no -dev package: $depends" no_dev_packages
names_needed() {
  local pkg
  for pkg in libsdl2-mixer-2.0-0 fonts-dejavu-core fonts-wqy-microhei fonts-noto-cjk; do
    grep -qw -- "$pkg" <<<"$depends" || { echo "missing $pkg"; return 1; }
  done
}
check "depends on the loaded-at-run-time sound library and the three font packages" names_needed

dpkg -x "$deb" "$root"
program="$root/usr/bin/brindlewick"
# Every library the program links comes from a package it depends on.
libraries_from_dependencies() {
  local lib path pkg bad=0
  for lib in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    path="$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x86_64/ { print $NF; exit }')"
    # Packages name their files by /lib or /usr/lib path (merged /usr), and some by link.
    pkg="$( (dpkg -S "$path" || dpkg -S "$(readlink -f "$path")" || dpkg -S "${path#/usr}") 2>/dev/null | head -1 | cut -d: -f1)"
    if [ -z "$pkg" ] || ! grep -qw -- "$pkg" <<<"$depends"; then
      echo "$lib ($path) comes from '${pkg:-no package}', which is not a dependency"
      bad=1
    fi
  done
  return $bad
}
check "every linked library is a dependency's" libraries_from_dependencies

check "desktop entry passes desktop-file-validate" \
  desktop-file-validate "$root"/usr/share/applications/com.quorvane.brindlewick.desktop
check "metainfo passes appstreamcli validate --no-net" \
  appstreamcli validate --no-net "$root"/usr/share/metainfo/com.quorvane.brindlewick.metainfo.xml
man_renders() {
  local text warnings
  warnings="$(MANWIDTH=80 man --warnings -l "$root"/usr/share/man/man6/brindlewick.6.gz 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  text="$(MANWIDTH=80 man -l "$root"/usr/share/man/man6/brindlewick.6.gz 2>/dev/null | col -b)"
  grep -q -- "--window WxH" <<<"$text" && grep -q "EXIT STATUS" <<<"$text" || { echo "$text"; return 1; }
}
check "manual page renders with man -l, without warnings" man_renders
icons_in_theme() {
  local size
  for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
    [ -s "$root/usr/share/icons/hicolor/$size/apps/com.quorvane.brindlewick.png" ] || { echo "no $size icon"; return 1; }
  done
  [ -s "$root/usr/share/icons/hicolor/scalable/apps/com.quorvane.brindlewick.svg" ] &&
    [ -s "$root/usr/share/icons/hicolor/symbolic/apps/com.quorvane.brindlewick-symbolic.svg" ]
}
check "icons in the hicolor theme, 16 to 512 pixels and scalable" icons_in_theme
svgs_draw() {
  local svg
  for svg in "$root"/usr/share/icons/hicolor/{scalable,symbolic}/apps/*.svg; do
    rsvg-convert -w 256 -h 256 "$svg" -o "$root/drawn.png" && [ -s "$root/drawn.png" ] || { echo "$svg"; return 1; }
  done
}
check "the SVG icons draw" svgs_draw

# The installed program, headless, to its first screen: the first frames, a screenshot.
run_installed() {
  local data
  data="$(mktemp -d)"
  XDG_DATA_HOME="$data" "$program" --headless --frames 30 --screenshot "$root/installed.png" > "$root/run.txt" 2>&1
  local rc=$?
  rm -rf "$data"
  cat "$root/run.txt"
  [ $rc -eq 0 ] || return 1
  ! grep -E "no asset folder|not found|font:" "$root/run.txt" >/dev/null && [ -s "$root/installed.png" ]
}
check "the installed program starts on its assets and fonts" run_installed
same_picture() {
  local data
  data="$(mktemp -d)"
  XDG_DATA_HOME="$data" build/release/brindlewick --headless --frames 30 --screenshot "$root/built.png" >/dev/null 2>&1
  rm -rf "$data"
  cmp "$root/installed.png" "$root/built.png"
}
check "its first screen is the build tree's, pixel for pixel" same_picture

echo "package_test: $(du -k "$deb" | cut -f1) KiB packed, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
echo "package_test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
