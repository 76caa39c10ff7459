#!/usr/bin/env bash
# Installs every Debian package Vorla needs to build, run and test. Safe to run again:
# packages already present are left alone and apt is only called when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-wayland
  libsqlite3-dev libicu-dev libcmark-dev
  libxcb1-dev libxcb-keysyms1-dev x11proto-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool dbus dunst openbox trayer weston xwayland at-spi2-core
  desktop-file-utils appstream-util lintian dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if ((EUID != 0)); then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
