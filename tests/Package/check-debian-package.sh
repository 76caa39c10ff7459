#!/usr/bin/env bash
# Builds the Debian package as the README says, checks it with lintian and unpacks it into a scratch root,
# where the installed files must be what a desktop needs, every command its desktop file names must be in
# the package, and the menu entry must start the installed program.
#   check-debian-package.sh <source folder> <version> <application id> <check-desktop-files.sh>
#                           <check-menu-entry.sh>
set -euo pipefail
source=$1
version=$2
id=$3
check_desktop_files=$4
check_menu_entry=$5

for tool in cmake cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian file; do
  if ! command -v "$tool" >/dev/null; then
    echo "Skipped: $tool is not installed (scripts/install-deps.sh installs it)."
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The README's commands, in the source folder: the package a user installs, not the test build's program.
if ! (cd "$source" && cmake --preset package && cmake --build --preset package && cpack --preset package) \
  >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  exit 1
fi
deb=$source/build/package/vorla_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "cpack made no $deb"; exit 1; }
echo "Built $(basename "$deb")"

dpkg-deb --field "$deb" Package Version Depends
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || { echo "The package's version is not $version"; exit 1; }
# dpkg-shlibdeps filled in the libraries the program links, and none of a sanitized build.
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || { echo "No dependencies from dpkg-shlibdeps"; exit 1; }
[[ $depends != *libasan* && $depends != *libubsan* ]] || { echo "The packaged program is a sanitized build"; exit 1; }

# Nothing above information, and no hardening tag at all: the program is built with Debian's flags.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt"
if grep -q 'hardening-' "$scratch/lintian.txt"; then
  echo "The packaged program lacks hardening Debian builds with"
  exit 1
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
missing=0
expect() {
  if [[ ! -e $root/$1 ]]; then
    echo "Not in the package: /$1"
    missing=1
  fi
}
expect usr/bin/vorla
expect "usr/share/applications/$id.desktop"
expect "usr/share/metainfo/$id.metainfo.xml"
expect usr/share/doc/vorla/copyright
expect usr/share/doc/vorla/changelog.gz
expect usr/share/man/man1/vorla.1.gz
for size in 16 22 24 32 48 64 128 256 512; do
  expect "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expect "usr/share/icons/hicolor/scalable/apps/$id.svg"
expect "usr/share/icons/hicolor/symbolic/apps/$id-symbolic.svg"
((missing == 0)) || exit 1

# Every Exec of every desktop file, the main entry's and each action's, runs a program of the package: a
# bare name from the folders of PATH that a package installs into, a full path as it is.
for desktop in "$root"/usr/share/applications/*.desktop; do
  while read -r program; do
    candidates=("$root$program")
    [[ $program == /* ]] || candidates=("$root/usr/bin/$program" "$root/bin/$program")
    found=0
    for candidate in "${candidates[@]}"; do
      [[ -f $candidate && -x $candidate ]] && found=1
    done
    if ((found == 0)); then
      echo "$(basename "$desktop") runs $program, which the package does not install"
      missing=1
    fi
  done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
done
((missing == 0)) || exit 1

if ! file "$root/usr/bin/vorla" | grep -q ', stripped'; then
  file "$root/usr/bin/vorla"
  echo "The installed program is not stripped"
  exit 1
fi
# The installed program runs, without a display, and names its version.
said=$("$root/usr/bin/vorla" --version)
[[ $said == "Vorla $version" ]] || { echo "vorla --version said: $said"; exit 1; }

"$check_desktop_files" "$root/usr/share/applications/$id.desktop" "$root/usr/share/metainfo/$id.metainfo.xml"
echo "The package installs $(find "$root" -type f | wc -l) files; the program is $(du -h "$root/usr/bin/vorla" | cut -f1)"

"$check_menu_entry" "$root" "$id"
