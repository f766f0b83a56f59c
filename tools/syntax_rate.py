#!/usr/bin/env python3
"""Measures how often our syntax errors equal the reference tool's.

Takes Go files (or directories of them), makes mutated copies (a token or a
line deleted, duplicated or swapped with its neighbour, a stray character
inserted, the text truncated), and compares the error text of
`oracle parse` with that of our parser (tools/parsecheck, the CMake target
parsecheck, brought up to date in build/ unless -parsecheck names one). With
-generic, only the files that use type parameters (as `oracle generic` tells)
are taken. Without a PATH, the corpus in ../shared beside the repository.

usage: syntax_rate.py [-n MUTATIONS_PER_FILE] [-seed N] [-files N] [-all]
                      [-generic] [-oracle PATH] [-parsecheck PATH] [-show N]
                      [PATH...]
Prints the failing cases and then "N passed, M failed".
"""
import argparse
import os
import random
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import repo
import runs
from gotypes import mutate_text

def run(cmd):
    r = runs.run(runs.command(cmd[:-1]), cmd[-1:])
    return (r.stdout + r.stderr).decode('utf-8', 'replace').strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('-n', type=int, default=5)
    ap.add_argument('-seed', type=int, default=1)
    ap.add_argument('-files', type=int, default=0, help='use at most N files (sampled)')
    ap.add_argument('-all', action='store_true', help='compare every error, not the text')
    ap.add_argument('-generic', action='store_true', help='only files with type parameters')
    ap.add_argument('-oracle', default=repo.ORACLE)
    ap.add_argument('-parsecheck')
    ap.add_argument('-show', type=int, default=30)
    ap.add_argument('paths', nargs='*', default=[repo.CORPUS])
    args = ap.parse_args()
    args.parsecheck = args.parsecheck or repo.tool('parsecheck')

    files = []
    for p in args.paths:
        if os.path.isdir(p):
            for d, _, names in os.walk(p):
                files += [os.path.join(d, n) for n in sorted(names) if n.endswith('.go')]
        else:
            files.append(p)
    rnd = random.Random(args.seed)
    files.sort()
    if args.generic:
        with ThreadPoolExecutor(2) as pool:
            kinds = list(pool.map(lambda f: run([args.oracle, 'generic', f]), files))
        files = [f for f, k in zip(files, kinds) if k.strip() == 'generic']
    if args.files and len(files) > args.files:
        files = rnd.sample(files, args.files)

    tmp = tempfile.mkdtemp(prefix='syntax_rate.')
    cases = []
    for f in files:
        with open(f, encoding='utf-8', errors='surrogateescape') as fh:
            src = fh.read()
        for k in range(args.n):
            kind, text = mutate_text(src, rnd)
            path = os.path.join(tmp, '%d_%d_%s.go' % (len(cases), k, kind))
            with open(path, 'w', encoding='utf-8', errors='surrogateescape') as out:
                out.write(text)
            cases.append((f, kind, path))

    mode = ['-all'] if args.all else []
    with ThreadPoolExecutor(2) as pool:
        want = list(pool.map(lambda c: run([args.oracle, 'parse'] + mode + [c[2]]), cases))
    got = []
    flag = ['-all'] if args.all else []
    for i in range(0, len(cases), 200):
        chunk = cases[i:i + 200]
        out = runs.run(runs.command([args.parsecheck, '-z'] + flag),
                       [c[2] for c in chunk]).stdout.decode('utf-8', 'replace')
        got += out.split('\0')[:len(chunk)]

    passed = failed = 0
    for (orig, kind, path), w, g in zip(cases, want, got):
        if w == g:
            passed += 1
            continue
        failed += 1
        if failed <= args.show:
            print('FAIL %s (%s from %s)\n  want: %s\n  got:  %s' % (path, kind, orig, w, g))
    print('%d passed, %d failed' % (passed, failed))


if __name__ == '__main__':
    main()
