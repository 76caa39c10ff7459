#!/bin/sh
# Runs a command on an X server and a D-Bus session bus of its own, with a runtime folder of its own: each
# such command has its own keyboard focus, hot key grabs, selections, tray host and accessibility bus, so
# several run side by side. The server picks a free display number itself, so commands started at the same
# moment never take the same one.
set -eu

runtime=$(mktemp -d)
chmod 700 "$runtime"
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap finish EXIT
trap 'exit 143' TERM INT

# The server writes its display number once it accepts clients; reading it waits for that.
mkfifo "$runtime/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" 2>"$runtime/server.log" &
server=$!
if ! read -r display <"$runtime/display"; then
    cat "$runtime/server.log" >&2
    echo "The X server did not start." >&2
    exit 1
fi

status=0
env -u XAUTHORITY DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$@" || status=$?
exit "$status"
