#!/usr/bin/env bash
# Installs what is missing, builds Vorla and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev --parallel "$(nproc)" --target vorla
exec build/dev/src/App/vorla "$@"
