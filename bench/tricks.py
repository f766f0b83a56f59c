#!/usr/bin/env python3
"""Compares builds of stubsmith on one project by measures that do not depend
on the machine's load: the instructions of a whole run (valgrind's callgrind),
its page faults and its peak resident memory; wall time is a secondary
figure, taken with the builds alternated in one series.

    bench/tricks.py PROJECT NAME=PROGRAM [NAME=PROGRAM ...] [--runs N] [--no-callgrind]

A run is `PROGRAM -t Server -d PROJECT/api/server.go -u PROJECT/impl -o
PROJECT/impl/zz_stubs.go` with STUBSMITH_AST set to a file of its own in a
fresh temporary directory. The generated file and the dump of every build
must be byte for byte those of the first: a build that differs is reported
and the script fails.
"""

import argparse
import hashlib
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def command(program, project):
    return [program, "-t", "Server", "-d", os.path.join(project, "api", "server.go"),
            "-u", os.path.join(project, "impl"), "-o", os.path.join(project, "impl", "zz_stubs.go")]


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def run(program, project, ast, tmp):
    """One run as a fresh process, under /usr/bin/time (a process of a few
    pages: the peak of a process started straight from Python would count
    Python's own pages, which it holds until the exec): (seconds, minor
    faults, major faults, peak KiB)."""
    env = dict(os.environ, STUBSMITH_AST=ast)
    report = os.path.join(tmp, "time")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-o", report, "-f", "%R %F %M"] + command(program, project), env=env,
                   check=True)
    seconds = time.perf_counter() - start
    with open(report) as f:
        minor, major, peak = (int(x) for x in f.read().split()[-3:])
    return seconds, minor, major, peak


def instructions(program, project, ast, tmp):
    out = os.path.join(tmp, "callgrind.out")
    env = dict(os.environ, STUBSMITH_AST=ast)
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command(program, project),
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        for line in f:
            m = re.match(r"(?:summary|totals): (\d+)", line)
            if m:
                return int(m.group(1))
    sys.exit("tricks: no total in callgrind's output")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("project")
    ap.add_argument("builds", nargs="+", help="NAME=PROGRAM")
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--no-callgrind", action="store_true")
    args = ap.parse_args()
    builds = []
    for b in args.builds:
        name, _, program = b.partition("=")
        if not program:
            sys.exit(f"tricks: {b}: want NAME=PROGRAM")
        builds.append((name, os.path.abspath(program)))
    with tempfile.TemporaryDirectory() as tmp:
        ast = os.path.join(tmp, "ast")
        stubs = os.path.join(args.project, "impl", "zz_stubs.go")
        first = None
        for name, program in builds:
            run(program, args.project, ast, tmp)
            got = (digest(stubs), digest(ast))
            if first is None:
                first = got
            elif got != first:
                sys.exit(f"tricks: {name} writes other bytes than {builds[0][0]}")
        series = {name: [] for name, _ in builds}
        for _ in range(args.runs):
            for name, program in builds:
                series[name].append(run(program, args.project, ast, tmp))
        print("| build | instructions | minor faults | major faults | peak memory | wall median |")
        print("| --- | --- | --- | --- | --- | --- |")
        for name, program in builds:
            ir = "-" if args.no_callgrind else f"{instructions(program, args.project, ast, tmp) / 1e6:.1f}M"
            s = series[name]
            print(f"| {name} | {ir} | {statistics.median(r[1] for r in s):.0f} | "
                  f"{statistics.median(r[2] for r in s):.0f} | {statistics.median(r[3] for r in s) / 1024:.1f} MiB | "
                  f"{statistics.median(r[0] for r in s) * 1000:.1f} ms |")


if __name__ == "__main__":
    main()
