#!/usr/bin/env python3
"""Runs a benchmark program once for CI and passes its output and exit status on.

usage: run_once.py PROGRAM [ARGUMENT...]

The sanitized build checks every program for leaks when it ends. That check stops the program's threads
through a tracer of its own, which now and then breaks down ("LeakSanitizer has encountered a fatal error",
often after "Tracer caught signal 11") without having looked at anything: that is no leak and no fault of the
benchmark, but it fails the program. When that is the only failure, the benchmark runs once more and that
run's verdict stands. A leak found, a failed line or any other failure is reported as it is. The test batches
have the same rule (run_cases.py, beside this script). A benchmark line that reported an error (its work did
not happen: Google Benchmark's "ERROR OCCURRED") fails the run, though the program ends with status 0, and so
does a painter that could not begin ("QPainter::begin: ..."): the benchmark painted into nothing.

The benchmark runs with TALLOWEN_BENCH_ONCE set: its figures mean nothing in the sanitized build, so it
works at the least size that still shows its work (bench/support/once_size.h).
"""

import os
import subprocess
import sys

from run_cases import leak_check_broke_down


def run(argv):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    sys.stdout.buffer.write(done.stdout)
    sys.stdout.buffer.flush()
    return done.returncode, done.stdout


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    argv = sys.argv[1:]
    # A program that finds the run's hub of stand-ins looks for ctest as its parent's parent.
    os.environ["TALLOWEN_CTEST_PID"] = str(os.getppid())
    # The benchmark runs as a check, at the least size that shows its work (bench/support/once_size.h).
    os.environ["TALLOWEN_BENCH_ONCE"] = "1"
    status, output = run(argv)
    if status != 0 and leak_check_broke_down(output):
        sys.stdout.write("\n[ once ] the leak check broke down without a verdict: running the benchmark again\n")
        sys.stdout.flush()
        status, output = run(argv)
    # A benchmark whose work did not happen says so with an error on its line (SkipWithError), and Google
    # Benchmark still ends with status 0: that line fails the test.
    if status == 0 and b"ERROR OCCURRED" in output:
        sys.stdout.write("\n[ once ] a benchmark reported an error: its work did not happen\n")
        sys.stdout.flush()
        return 1
    # A painter that could not begin painted nothing ("QPainter::begin: Paint device returned engine == 0"
    # for a null picture): what was timed is not the frame the benchmark names.
    if status == 0 and b"QPainter::begin: " in output:
        sys.stdout.write("\n[ once ] a painter could not begin: a benchmark painted into nothing\n")
        sys.stdout.flush()
        return 1
    return status


if __name__ == "__main__":
    sys.exit(main())
