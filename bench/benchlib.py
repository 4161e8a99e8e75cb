"""What the benchmark scripts share: timing a whole process, its peak memory, and runs of
several commands taken in turn so that a drift of the machine's load falls on all of them."""

import os
import pathlib
import statistics
import subprocess
import sys
import time


def run_once(argv, cwd, expect_status=0):
    """Wall time in seconds of one run of `argv`, its output thrown away."""
    start = time.perf_counter()
    status = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if status != expect_status:
        sys.exit(f"{' '.join(map(str, argv))} in {cwd} ended with status {status}, "
                 f"expected {expect_status}")
    return elapsed


# A child of this Python process starts with the Python process's peak resident size and keeps
# it across the exec, so a child's own peak is read by GNU time, a small process that starts it
# (what it reports is the ru_maxrss of its child; about 1 MB of it is GNU time's own).
GNU_TIME = "/usr/bin/time"


def peak_memory(argv, cwd):
    """Peak resident memory in bytes of one run of `argv`, or None without GNU time."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    report = pathlib.Path(cwd) / "time.out"
    subprocess.run([GNU_TIME, "-f", "%M", "-o", str(report)] + list(argv), cwd=cwd,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    kilobytes = int(report.read_text().split()[-1])
    report.unlink()
    return kilobytes * 1024


def in_turn(commands, runs):
    """Runs each of `commands` (argv, cwd, expected status) `runs` times, one of each per
    round, the order reversed every other round (A B, B A, ...). Gives the list of times of
    each command."""
    times = [[] for _ in commands]
    order = list(range(len(commands)))
    for _ in range(runs):
        for i in order:
            times[i].append(run_once(*commands[i]))
        order.reverse()
    return times


def paired_ratio(times_a, times_b):
    """The median of the ratios a / b of runs taken in the same round."""
    return statistics.median(a / b for a, b in zip(times_a, times_b))


def add_common_arguments(parser):
    """The options every benchmark script takes: the assembler and a working directory."""
    parser.add_argument("--vxas", default=str(pathlib.Path(__file__).resolve().parent.parent
                                              / "build" / "vxas"),
                        help="the assembler to time (default: build/vxas of the repository)")
    parser.add_argument("--workdir", help="where the sources and outputs go (default: a "
                                          "temporary directory, removed afterwards)")
