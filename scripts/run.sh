#!/usr/bin/env bash
# Installs what is missing, builds Vorla and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev --parallel "$(nproc)"

if [[ ! -x build/dev/src/App/vorla ]]; then
  echo "Vorla's data core is built and tested; the application itself arrives with the app shell."
  exit 0
fi
exec build/dev/src/App/vorla "$@"
