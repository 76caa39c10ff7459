#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks it with lintian and unpacks it into a scratch root,
# where the installed files must be what a desktop needs and the installed program must run.
#   check-debian-package.sh <cpack> <build folder> <version> <application id> <check-desktop-files.sh>
set -euo pipefail
cpack=$1
build=$2
version=$3
id=$4
check_desktop_files=$5

for tool in dpkg-deb dpkg-shlibdeps lintian file; do
  if ! command -v "$tool" >/dev/null; then
    echo "Skipped: $tool is not installed (scripts/install-deps.sh installs it)."
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A sanitized build's program is a hundred megabytes, which xz takes minutes to compress; what is checked
# here does not depend on the compression.
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
packages=("$scratch"/out/*.deb)
deb=${packages[0]}
echo "Built $(basename "$deb")"

dpkg-deb --field "$deb" Package Version Depends
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || { echo "The package's version is not $version"; exit 1; }
# dpkg-shlibdeps filled in the libraries the program links.
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "No dependencies from dpkg-shlibdeps"; exit 1; }

# Errors fail the check; warnings are shown for the record.
lintian --fail-on error --tag-display-limit 0 "$deb"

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
((missing == 0)) || exit 1

if ! file "$root/usr/bin/vorla" | grep -q ', stripped'; then
  file "$root/usr/bin/vorla"
  echo "The installed program is not stripped"
  exit 1
fi
# The installed program runs, without a display, and names its version.
said=$(ASAN_OPTIONS=detect_leaks=0 "$root/usr/bin/vorla" --version)
[[ $said == "Vorla $version" ]] || { echo "vorla --version said: $said"; exit 1; }

"$check_desktop_files" "$root/usr/share/applications/$id.desktop" "$root/usr/share/metainfo/$id.metainfo.xml"
echo "The package installs $(find "$root" -type f | wc -l) files; the program is $(du -h "$root/usr/bin/vorla" | cut -f1)"
