#!/usr/bin/env bash
# Runs the launch tests again and again, as CI runs them, while CPU hogs keep the same cores busy: tests
# that wait for what the app shows pass however slow the machine is, and a test that waits for time, or
# types before the app is ready, fails here first.
#
#   scripts/launch-tests-under-load.sh [runs] [cores] [hogs per core]
#
# By default 10 runs on cores 0 and 1 with 3 hogs per core, a load of 3 on each of them. The tests and the
# hogs share those cores alone; the build (ci preset) comes first, on the same cores without hogs. Each run's
# output is kept in build/ci/under-load/. Ends with a failure when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-10}
cores=${2:-0,1}
hogsPerCore=${3:-3}
coreCount=$(taskset -c "$cores" nproc)
hogs=$((coreCount * hogsPerCore))

# The hogs are this script's own tool, not the project's: installed here, when missing, and nowhere else.
if ! command -v stress-ng >/dev/null; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends stress-ng
fi

cmake --preset ci >/dev/null
taskset -c "$cores" cmake --build --preset ci --parallel "$coreCount" --target vorla vorla_launch_tests

logs=build/ci/under-load
rm -rf "$logs"
mkdir -p "$logs"

taskset -c "$cores" stress-ng --cpu "$hogs" --cpu-load 100 --quiet &
hogsProcess=$!
trap 'kill "$hogsProcess" 2>/dev/null || true; wait "$hogsProcess" 2>/dev/null || true' EXIT

echo "Launch tests under load: $runs runs on cores $cores ($coreCount), $hogs CPU hogs there."
failures=0
for run in $(seq 1 "$runs"); do
    before=$(cut -d' ' -f1-3 /proc/loadavg)
    started=$(date +%s)
    result=passed
    taskset -c "$cores" ctest --preset ci -L launch --parallel "$coreCount" >"$logs/run-$run.txt" 2>&1 ||
        result=FAILED
    seconds=$(($(date +%s) - started))
    after=$(cut -d' ' -f1-3 /proc/loadavg)
    if [ "$result" = FAILED ]; then
        failures=$((failures + 1))
    fi
    echo "run $run: $result in ${seconds}s (load average before $before, after $after)"
done
echo "$failures of $runs runs failed; logs in $logs"
[ "$failures" -eq 0 ]
