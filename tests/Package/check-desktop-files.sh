#!/usr/bin/env bash
# Validates a desktop file and an AppStream metainfo file as desktops and software centres read them.
#   check-desktop-files.sh <file.desktop> <file.metainfo.xml>
set -euo pipefail
desktop=$1
metainfo=$2

for tool in desktop-file-validate appstream-util; do
  if ! command -v "$tool" >/dev/null; then
    echo "Skipped: $tool is not installed (scripts/install-deps.sh installs it)."
    exit 77
  fi
done

# desktop-file-validate exits 0 on hints and warnings too: any line it prints is a fault.
report=$(desktop-file-validate "$desktop" 2>&1) || { echo "$report"; exit 1; }
if [[ -n $report ]]; then
  echo "$report"
  exit 1
fi
# Without the network: screenshots and addresses are not fetched.
appstream-util validate-relax --nonet "$metainfo"
