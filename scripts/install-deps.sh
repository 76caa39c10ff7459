#!/usr/bin/env bash
# Installs every Debian package Vorla needs to build, run and test. Safe to run again:
# packages already present are left alone and apt is only called when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-wayland
  libsqlite3-dev libicu-dev libcmark-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-damage0-dev x11proto-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool dbus dunst openbox trayer weston xwayland at-spi2-core
  desktop-file-utils appstream-util lintian dpkg-dev file libgtk-3-bin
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

# Another package manager (an automatic update, a software centre) may be at work: wait for it rather than
# fail. apt waits for dpkg's lock by itself; the package lists' lock it does not wait for, so the update is
# tried again while another one holds that.
lock_timeout=600
apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$lock_timeout" "$@"
}

echo "Installing: ${missing[*]}"
echo "If another package manager is at work, this waits up to $((lock_timeout / 60)) minutes for it to finish."
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for ((waited = 0; ; waited += 5)); do
  updated=0
  apt_get update -q 2>"$errors" && updated=1
  cat "$errors" >&2
  if ((updated)); then
    break
  fi
  if ! grep -q '/var/lib/apt/lists/lock' "$errors" || ((waited >= lock_timeout)); then
    exit 1
  fi
  echo "Waiting for another package manager to finish updating the package lists…"
  sleep 5
done
apt_get install -y -q --no-install-recommends "${missing[@]}"
