#!/usr/bin/env python3
"""Runs a batch of the test cases of one GoogleTest program in one process and reports every case by name.

usage: run_cases.py TIMEOUT PROGRAM CASE...

The cases run in the order given, in one process of PROGRAM (--gtest_filter), so the program's start and end
(the dynamic loader relocating the sanitized libraries, the application object, the leak check) are paid once
per batch rather than once per case. Each case keeps a time-out of its own, TIMEOUT seconds from its start (the
first case's also covers the program's start, the last's the end of the program). A case that crashes the
program or runs out of time is reported by name, and the cases after it run in a new process. A program that
fails after its last case has passed (the leak check at the end of main) is run again once per case, so that the
report names the cases that fail on their own.

Output: the whole output of every case that did not pass, one line for each case that did, and a summary.
Exit status: 0 when every case passed (or was skipped), 77 when every case was skipped, 1 otherwise.
"""

import os
import re
import selectors
import signal
import subprocess
import sys
import time

SKIPPED_ALL = 77

RUN = re.compile(rb"\[ RUN      \] ([^\s,]+)")
END = re.compile(rb"\[(       OK |  FAILED  |  SKIPPED )\] ([^\s,]+)")
STATUS = {b"       OK ": "passed", b"  FAILED  ": "failed", b"  SKIPPED ": "skipped"}

child = None


def leak_check_broke_down(output):
    """Whether a sanitized program's output shows LeakSanitizer's check breaking down (its tracer crashing)
    without a verdict: no leak found, nothing looked at."""
    return b"LeakSanitizer has encountered a fatal error" in output and b"detected memory leaks" not in output


def out(data):
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()


def stop_child(*_):
    if child is not None and child.poll() is None:
        try:
            os.killpg(child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    sys.exit(1)


class Run:
    """One process of the program over some of the batch's cases."""

    def __init__(self, program, cases, timeout):
        self.cases = set(cases)  # a case's output may quote another program's lines, whose cases are none of these
        self.results = {}  # case -> "passed" | "failed" | "skipped" | "crashed" | "timed out"
        self.output = {}  # case -> its lines
        self.before = []  # the program's output before its first case
        self.after = []  # and after its last
        self.current = None
        self.started = []
        self.status = None
        self.timed_out = False
        self._run(program, cases, timeout)

    def _line(self, line, now):
        run = RUN.search(line)
        if run and run.group(1).decode() in self.cases:
            self.current = run.group(1).decode()
            self.started.append(self.current)
            self.output[self.current] = (self.before if len(self.started) == 1 else []) + [line]
            self.deadline = now + self.timeout
            return
        end = END.search(line)
        if end and self.current is not None and end.group(2).decode() == self.current:
            self.output[self.current].append(line)
            self.results[self.current] = STATUS[end.group(1)]
            self.current = None
            self.deadline = now + self.timeout
            return
        if self.current is not None:
            self.output[self.current].append(line)
        elif self.started:
            self.after.append(line)
        elif not line.startswith(b"Note: Google Test filter"):
            self.before.append(line)

    def _run(self, program, cases, timeout):
        global child
        self.timeout = timeout
        self.deadline = time.monotonic() + timeout
        argv = [program, "--gtest_color=no", "--gtest_filter=" + ":".join(cases)]
        child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        fd = child.stdout.fileno()
        os.set_blocking(fd, False)
        selector = selectors.DefaultSelector()
        selector.register(fd, selectors.EVENT_READ)
        pending = b""
        while True:
            now = time.monotonic()
            if now >= self.deadline:
                os.killpg(child.pid, signal.SIGKILL)
                self.timed_out = True
                break
            # Woken by output; the bound only notices a program that ended while a process it started still
            # holds the pipe open.
            selector.select(min(self.deadline - now, 5.0))
            try:
                data = os.read(fd, 1 << 16)
            except BlockingIOError:
                data = None
            if data:
                pending += data
                *lines, pending = pending.split(b"\n")
                now = time.monotonic()
                for line in lines:
                    self._line(line + b"\n", now)
            elif data == b"" or child.poll() is not None:
                break
        if pending:
            self._line(pending + b"\n", time.monotonic())
        selector.close()
        child.stdout.close()
        self.status = child.wait()
        child = None
        if self.current is not None:
            self.results[self.current] = "timed out" if self.timed_out else "crashed"

    def describe_status(self):
        if self.timed_out:
            return "killed after %d s without progress" % self.timeout
        if self.status < 0:
            return "killed by signal %d" % -self.status
        return "exit status %d" % self.status


def main():
    if len(sys.argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    timeout = float(sys.argv[1])
    program = sys.argv[2]
    cases = sys.argv[3:]
    # The stand-in lease finds the ctest run's hub through the pid of ctest, which is this script's parent.
    os.environ["TALLOWEN_CTEST_PID"] = str(os.getppid())
    signal.signal(signal.SIGTERM, stop_child)
    signal.signal(signal.SIGINT, stop_child)

    results = {}
    problems = []  # (what, output) printed before the summary
    remaining = list(cases)
    outside = False  # the program failed outside its cases: at its start, between cases or at its end
    # ... only because the leak check itself broke down (no verdict, not a leak)
    checker_broke = True
    while remaining:
        run = Run(program, remaining, timeout)
        for case in run.started:
            result = run.results[case]
            results[case] = result
            if result in ("passed", "skipped"):
                out(run.output[case][-1])
            else:
                out(b"".join(run.output[case]))
                if result in ("crashed", "timed out"):
                    out(b"[  FAILED  ] %s (%s: %s)\n" % (case.encode(), result.encode(),
                                                          run.describe_status().encode()))
        remaining = [case for case in remaining if case not in results]
        if not run.started:
            problems.append(("the program ran none of its cases (%s)" % run.describe_status(), run.before))
            for case in remaining:
                results[case] = "not run"
            break
        # A failed case makes the program's exit status 1 by itself; a sanitizer's report after the cases
        # (the leak check) or a failure with every case passed is the program's own.
        case_failed = any(run.results[case] not in ("passed", "skipped") for case in run.started)
        if run.current is None and run.status != 0 and (not case_failed or b"Sanitizer" in b"".join(run.after)):
            outside = True
            after = b"".join(run.after)
            checker_broke = checker_broke and leak_check_broke_down(after)
            problems.append(("the program failed after its case %s had ended (%s)" %
                             (run.started[-1], run.describe_status()), run.after))

    if outside:
        if len(cases) == 1:
            results[cases[0]] = "failed at the end of its program"
        else:
            # Which cases fail on their own, e.g. the one that leaks.
            out(b"\n[ batch ] running each case on its own to find the ones that fail\n")
            alone_failed = 0
            for case in cases:
                if results[case] not in ("passed", "skipped"):
                    continue
                alone = Run(program, [case], timeout)
                if alone.status != 0 or alone.results.get(case) not in ("passed", "skipped"):
                    alone_failed += 1
                    results[case] = "failed on its own"
                    out(b"".join(alone.output.get(case, alone.before) + alone.after))
                    out(b"[  FAILED  ] %s (on its own: %s)\n" % (case.encode(), alone.describe_status().encode()))
            if not alone_failed and checker_broke:
                # Each case has now had a leak check of its own, as in a process per case.
                out(b"[ batch ] the leak check broke down in the batch and found nothing in any case on its own\n")
                outside = False
            elif not alone_failed:
                out(b"[ batch ] every case passes on its own: the failure needs the cases run together\n")

    for what, lines in problems:
        out(b"\n[ batch ] %s:\n" % what.encode())
        out(b"".join(lines))

    failed = [case for case in cases if results[case] not in ("passed", "skipped")]
    skipped = [case for case in cases if results[case] == "skipped"]
    passed = len(cases) - len(failed) - len(skipped)
    out(b"\n[ batch ] %d cases: %d passed, %d skipped, %d failed\n" % (len(cases), passed, len(skipped), len(failed)))
    for case in failed:
        out(b"[  FAILED  ] %s (%s)\n" % (case.encode(), results[case].encode()))
    if failed or outside:
        return 1
    return SKIPPED_ALL if len(skipped) == len(cases) else 0


if __name__ == "__main__":
    sys.exit(main())
