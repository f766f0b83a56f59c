#!/usr/bin/env python3
"""Random Go files full of type parameters, compared with the reference.

    random_generic.py [-n COUNT] [-seed N] [-dumpcheck PATH] [-oracle PATH] [-write DIR]

Each file mixes generic declarations (type parameter lists, constraints
with unions and approximations, receivers of generic types, grouped type
declarations, the "type A [" forms) with bodies that instantiate, index and
convert; about one in five has a syntax error. Exit status, errors and dump
of `oracle dump FILE` must equal those of tools/dumpcheck (the CMake target
dumpcheck, brought up to date in build/ unless -dumpcheck names one).
Differing files are kept and listed. With -write DIR the files are only
written, for syntax_rate.py.
"""
import argparse, os, sys, tempfile
import repo
import runs
from gotypes import generic_file as make
from concurrent.futures import ThreadPoolExecutor

def check(path, dumpcheck, oracle):
    w = runs.run(runs.command([oracle, "dump"]), [path])
    g = runs.run(runs.command([dumpcheck]), [path])
    same = (w.status == g.status and w.stdout == g.stdout
            and w.stderr.strip() == g.stderr.strip())
    return same, w.status, w.stderr.decode(errors="replace").strip()[:150], \
        g.stderr.decode(errors="replace").strip()[:150]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=1000)
    ap.add_argument("-seed", type=int, default=1)
    ap.add_argument("-oracle", default=repo.ORACLE)
    ap.add_argument("-dumpcheck")
    ap.add_argument("-write", metavar="DIR")
    a = ap.parse_args()
    if a.write:
        os.makedirs(a.write, exist_ok=True)
        for s in range(a.seed, a.seed + a.n):
            open(os.path.join(a.write, "r%d.go" % s), "w").write(make(s))
        return 0
    a.dumpcheck = a.dumpcheck or repo.tool("dumpcheck")
    tmp = tempfile.mkdtemp(prefix="random_generic.")

    def one(s):
        path = os.path.join(tmp, "r%d.go" % s)
        open(path, "w").write(make(s))
        res = check(path, a.dumpcheck, a.oracle)
        if res[0]:
            os.remove(path)
        return path, res

    same = parsed = 0
    with ThreadPoolExecutor(2) as ex:
        for path, (ok, rc, want, got) in ex.map(one, range(a.seed, a.seed + a.n)):
            parsed += rc == 0
            if ok:
                same += 1
            else:
                print("FAIL %s\n  want: %s\n  got:  %s" % (path, want, got))
    print("%d files (%d without errors): %d same, %d differ" % (a.n, parsed, same, a.n - same))
    return 0 if same == a.n else 1


if __name__ == "__main__":
    sys.exit(main())
