#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under the address and undefined-behaviour
# sanitizers, builds the Debian package, and runs every test on a virtual display with a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
# The Debian package a user installs, which the package test checks: built here, before the tests, so that
# its optimised build does not compete with them for the processors.
cmake --preset package
cmake --build --preset package --parallel "$(nproc)"

XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

xvfb-run -a dbus-run-session -- ctest --preset ci --parallel "$(nproc)"
