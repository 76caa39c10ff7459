#!/usr/bin/env bash
# Starts an unpacked package's menu entry as a desktop's menu does: gtk-launch finds the desktop file by
# its name among the data folders and runs its Exec from the PATH. The program it names must then run
# as the user's one Vorla, which is stopped again as the session would stop it.
#   check-menu-entry.sh <unpacked package root> <application id>
set -euo pipefail
root=$1
id=$2

if ! command -v gtk-launch >/dev/null; then
  echo "Skipped: gtk-launch is not installed (scripts/install-deps.sh installs it)."
  exit 77
fi
if [[ -z ${DISPLAY:-} ]]; then
  echo "Skipped: needs an X display (run under xvfb-run)."
  exit 77
fi

home=$(mktemp -d)
program=$root/usr/bin/vorla
started=""
stop() {
  [[ -n $started ]] && kill -TERM "$started" 2>/dev/null
  rm -rf "$home"
}
trap stop EXIT

# A user of their own, whose desktop knows only the package's files.
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$home/run XDG_DATA_DIRS=$root/usr/share PATH=$root/usr/bin:/usr/bin:/bin
unset QT_QPA_PLATFORM

# Polls a condition, for at most thirty seconds.
within() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

gtk-launch "$id"
# The program started from the entry is the package's, found by the path it runs from.
startedProgram() {
  for process in /proc/[0-9]*; do
    if [[ $(readlink "$process/exe" 2>/dev/null) == "$program" ]]; then
      started=${process#/proc/}
      return 0
    fi
  done
  return 1
}
within startedProgram || { echo "gtk-launch $id started no $program"; exit 1; }
# It runs as the user's one Vorla once it answers on its socket.
within test -S "$XDG_RUNTIME_DIR/$id.instance" || { echo "The started Vorla never claimed its socket"; exit 1; }
kill -TERM "$started"
# Ended once it is gone, or a zombie that no one has reaped yet.
ended() {
  [[ ! -e /proc/$started || $(sed 's/.*) //' "/proc/$started/stat" 2>/dev/null | cut -d' ' -f1) == Z ]]
}
within ended || { echo "The started Vorla did not end on SIGTERM"; exit 1; }
started=""
echo "The menu entry started $program"
