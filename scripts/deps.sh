#!/usr/bin/env bash
# Installs the Debian packages a Quillock build or test run needs, only when some are missing.
# Usage: scripts/deps.sh build|test
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config zlib1g-dev libgcrypt20-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libx11-dev libxtst-dev libxi-dev libxres-dev libxkbcommon-x11-dev libatspi2.0-dev libxcb-xinput-dev
  libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev file libcsv-dev libsm-dev libice-dev)
run_pkgs=(at-spi2-core xdg-utils chromium)
test_pkgs=(xvfb xauth openbox dbus dbus-x11 at-spi2-core xdotool x11-xkb-utils x11-utils xterm
  trayer imagemagick chromium git clang clang-format libclang-rt-14-dev python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0 python3-tk python3-xlib procps gdb desktop-file-utils appstream libglib2.0-bin
  keepassxc python3-pykeepass)

case "${1:-build}" in
  build) wanted=("${build_pkgs[@]}" "${run_pkgs[@]}") ;;
  test)  wanted=("${build_pkgs[@]}" "${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  apt_get=(sudo apt-get)
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
