#!/usr/bin/env python3
"""Runs the benchmarks behind the speed goals at 1,000, 10,000 and 100,000 threads and prints one table of
them, each goal marked as held or missed, with `uptime` before and after. It takes about 20 minutes on a
quiet machine, the real-window bench 11 of them. Run it on cores it has to itself, e.g.

    nice -n -20 taskset -c 4-7 bench/table.py

from the source folder, after `cmake --preset bench && cmake --build --preset bench`.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

SIZES = (1000, 10000, 100000)


def uptime():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def google_benchmark(program, pattern):
    """Each benchmark's counters by its name, of one run of `program` limited to `pattern`."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run = subprocess.run([program, f"--benchmark_filter={pattern}", f"--benchmark_out={out.name}",
                              "--benchmark_out_format=json"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
        if run.returncode != 0:
            sys.exit(f"{program} failed:\n{run.stderr}")
        return {entry["name"]: entry for entry in json.load(out)["benchmarks"]}


def counter(results, name, size, key):
    """A counter of the benchmark `name` at `size` threads, whatever suffixes its registration added."""
    for full, entry in results.items():
        if re.fullmatch(rf"{re.escape(name)}/{size}(/.*)?", full):
            return entry.get(key)
    return None


def window_bench(program):
    """The real-window bench's table: each row's cells by its name."""
    run = subprocess.run([program, "--sizes", ",".join(map(str, SIZES))], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{program} failed:\n{run.stderr}")
    rows = {}
    for line in run.stdout.splitlines()[2:]:
        cells = [line[34 + 16 * i:34 + 16 * (i + 1)].strip() for i in range(len(SIZES))]
        rows[line[:34].strip()] = cells
    return rows


def number(cell, part=0):
    try:
        return float(cell.split("/")[part])
    except (AttributeError, IndexError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench/bench", help="folder of the built benchmarks")
    parser.add_argument("--without-window", action="store_true", help="leave out the real-window bench")
    arguments = parser.parse_args()
    program = lambda name: os.path.join(arguments.build, f"vorla_{name}_bench")

    print("before:", uptime(), flush=True)
    store = google_benchmark(program("thread_store"), "openToFirstAnswer|statusUpdate")
    # The resident memory is the process's own, so each size is loaded in a process of its own.
    snapshot = {size: counter(google_benchmark(program("thread_store"), f"^searchMemory/{size}/"),
                              "searchMemory", size, "snapshot_MB") for size in SIZES}
    database = google_benchmark(program("thread_database"), "loadAgainstBareSelect")
    notifications = google_benchmark(program("notification_pass"), "minutePass")
    search = google_benchmark(program("thread_search"), "afresh/oneLetter")
    window = {} if arguments.without_window else window_bench(program("window"))

    def from_window(row, part=0):
        return lambda size: number(window.get(row, [None] * len(SIZES))[SIZES.index(size)], part)

    def of(results, name, key):
        return lambda size: counter(results, name, size, key)

    def first_answer(size):
        ready = of(store, "openToFirstAnswer", "ready_ms")(size)
        answer = of(store, "openToFirstAnswer", "answer_ms")(size)
        return None if ready is None or answer is None else ready + answer

    def memory_per_snapshot(size):
        resident = from_window("app memory at rest (RSS), MB")(size)
        return resident / snapshot[size] if resident and snapshot[size] else None

    # (figure, its value at a size, the most it may be, at what size), from the goals of the speed work
    most = SIZES[-1]
    rows = [
        ("typed key, ms (median)", from_window("typed key (median / p90)"), None, most),
        ("typed key, ms (p90)", from_window("typed key (median / p90)", 1), 16, most),
        ("first key of a search, ms", from_window("first key of a search"), 16, most),
        ("pasted query, ms", from_window("pasted query"), 16, most),
        ("backspaced key, ms (p90)", from_window("backspaced key (median / p90)", 1), 16, most),
        ("summon, overlay kept, ms", from_window("summon, overlay kept"), 30, most),
        ("summon, rebuilt after a minute, ms", from_window("summon, rebuilt after a minute"), 30, most),
        ("summon, first after start, ms", from_window("summon, first after start"), 30, most),
        ("start -> hot key answers, ms", from_window("start -> hot key answers"), None, most),
        ("store ready, ms", of(store, "openToFirstAnswer", "ready_ms"), None, most),
        ("store ready + first answer, ms", first_answer, 1000, most),
        ("longest event while the rest loads, ms", of(store, "openToFirstAnswer", "longestBlock_ms"), 16, most),
        ("bare SELECT of every thread, ms", of(database, "loadAgainstBareSelect", "bareSelect_median_ms"), None,
         most),
        ("status update / bare INSERT", of(store, "statusUpdateAgainstBareInsert", "ratio"), 3, most),
        ("  with the overlay open", of(store, "statusUpdateWithOverlayOpen", "ratio"), 3, most),
        ("  list repainted after, ms", of(store, "statusUpdateWithOverlayOpen", "repainted_median_ms"), 16, most),
        ("notification minute pass, ms", of(notifications, "minutePass", "median_ms"), 10, most),
        ('"a" afresh / naive scan', of(search, "afresh/oneLetter", "x_naive"), 3, 10000),
        ("app memory (RSS), MB", from_window("app memory at rest (RSS), MB"), None, most),
        ("  / snapshot", memory_per_snapshot, 2, most),
    ]

    print(f"{'figure':<40}" + "".join(f"{size:>10,}" for size in SIZES) + "   goal")
    for name, value, limit, size in rows:
        values = {each: value(each) for each in SIZES}
        cells = "".join(f"{'-' if v is None else f'{v:,.1f}':>10}" for v in values.values())
        goal = ""
        if limit is not None:
            verdict = "no figure" if values[size] is None else "held" if values[size] <= limit else "missed"
            goal = f"<= {limit:,} at {size:,}: {verdict}"
        print(f"{name:<40}{cells}   {goal}")
    print("after:", uptime())
    return 0


if __name__ == "__main__":
    sys.exit(main())
