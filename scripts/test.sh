#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under the address and undefined-behaviour
# sanitizers, and runs every test on a virtual display with a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"

XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

xvfb-run -a dbus-run-session -- ctest --preset ci --parallel "$(nproc)"
