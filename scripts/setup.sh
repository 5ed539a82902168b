#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when all of them are present; uses sudo when not run as root.
#   scripts/setup.sh           what GCC builds and the tests need
#   scripts/setup.sh --clang   also clang 16 and libFuzzer (scripts/build.sh clang|fuzz)
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config libtsan2
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev libpng-dev
  libfontconfig-dev libfreetype-dev libwayland-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-noto-cjk
  xvfb xauth dbus-x11
  weston libdecor-0-plugin-1-cairo
  dpkg-dev desktop-file-utils appstream man-db groff-base bsdextrautils binutils librsvg2-bin
  time sqlite3
)
case "${1:-}" in
  "") ;;
  --clang) PACKAGES+=(clang-16 libclang-rt-16-dev libfuzzer-16-dev) ;;
  *) echo "usage: scripts/setup.sh [--clang]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
