#!/usr/bin/env python3
"""Rewrites the expected errors of a syntax case table from the reference.

    refresh_syntax_table.py [--oracle PATH] TABLE...

A table (tests/testdata/syntax/*.txt) holds cases of the form

    === NAME
    SOURCE LINES (the file case.go)
    --- want
    EXPECTED LINES

where the expected lines are what `oracle parse -all case.go` prints: every
error, one a line, or "ok". Lines before the first case are kept as they
are. The cases' sources are never changed.
"""
import argparse, os, tempfile

import repo
import runs


def parse_table(text):
    head, cases, cur, part = [], [], None, None
    for line in text.split("\n"):
        if line.startswith("=== "):
            cur = {"name": line[4:], "src": [], "want": []}
            cases.append(cur)
            part = "src"
        elif cur is None:
            head.append(line)
        elif line == "--- want":
            part = "want"
        else:
            cur[part].append(line)
    for c in cases:
        for k in ("src", "want"):
            while c[k] and c[k][-1] == "":
                c[k].pop()
    while head and head[-1] == "":
        head.pop()
    return head, cases


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--oracle", default=repo.ORACLE)
    ap.add_argument("tables", nargs="+")
    a = ap.parse_args()
    for table in a.tables:
        head, cases = parse_table(open(table).read())
        out = head[:]
        with tempfile.TemporaryDirectory() as tmp:
            for c in cases:
                open(os.path.join(tmp, "case.go"), "w").write("\n".join(c["src"]) + "\n")
                p = runs.run(runs.command([a.oracle, "parse", "-all"]), ["case.go"], tmp)
                want = (p.stdout + p.stderr).decode().strip()
                out += ["=== " + c["name"]] + c["src"] + ["--- want", want]
        open(table, "w").write("\n".join(out) + "\n")
        print("%s: %d cases" % (table, len(cases)))


if __name__ == "__main__":
    main()
