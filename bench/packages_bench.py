#!/usr/bin/env python3
"""Runs whose interfaces reach into other packages, timed as fresh processes.

    packages_bench.py [--bin BIN] [--oracle O] [--runs N] [--callgrind]

Projects, made in a temporary directory:
  embedded   an interface that embeds net.Conn, http.ResponseWriter and
             io.ReadWriteCloser and returns time.Time (the standard library
             read from $GOROOT)
  written    the same interface with those methods written out
  diamond40  40 levels of interfaces, each embedding the two of the level
             below (2^40 paths to the bottom one)
Runs of the cases alternate, N rounds (default 21), so that every case sees
the same load; prints each median and the ratio embedded/written. With
--oracle, the reference tool's embedded run is timed in the same series
(it asks the go command). With --callgrind, instead prints the instruction
count of one run of each case under valgrind's callgrind, which any machine
agrees on.
"""
import argparse, os, re, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

EMBEDDED = """package api

import (
	"io"
	"net"
	"net/http"
	"time"
)

type Server interface {
	net.Conn
	http.ResponseWriter
	io.ReadWriteCloser
	Stamp() (time.Time, error)
}
"""

WRITTEN = """package api

import (
	"net"
	"net/http"
	"time"
)

type Server interface {
	Read(b []byte) (n int, err error)
	Write(b []byte) (n int, err error)
	Close() error
	LocalAddr() net.Addr
	RemoteAddr() net.Addr
	SetDeadline(t time.Time) error
	SetReadDeadline(t time.Time) error
	SetWriteDeadline(t time.Time) error
	Header() http.Header
	WriteHeader(statusCode int)
	Stamp() (time.Time, error)
}
"""


def diamond(levels):
    out = ["package api\n", "type Server interface{ L0a; L0b }\n"]
    for i in range(levels):
        nxt = "L%da; L%db" % (i + 1, i + 1) if i + 1 < levels else "Bottom() error"
        out.append("type L%da interface{ %s; A%d() }\n" % (i, nxt, i))
        out.append("type L%db interface{ %s; B%d() }\n" % (i, nxt, i))
    return "".join(out)


def make(root, name, text):
    d = os.path.join(root, name)
    os.makedirs(os.path.join(d, "api"))
    os.makedirs(os.path.join(d, "impl"))
    open(os.path.join(d, "go.mod"), "w").write("module example.com/bench\n\ngo 1.19\n")
    open(os.path.join(d, "api", "server.go"), "w").write(text)
    open(os.path.join(d, "impl", "impl.go"), "w").write("package lspimpl\n\ntype Server struct{}\n")
    return d


def command(tool, d):
    return tool + ["-d", "api/server.go", "-u", "impl", "-o", "impl/stubs.go"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")),
                                                  "src", "stubsmith"))
    ap.add_argument("--oracle")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--callgrind", action="store_true")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, STUBSMITH_AST=os.path.join(tmp, "ast"), ORACLE_AST_PATH=os.path.join(tmp, "ast2"))
        cases = [("embedded", make(tmp, "embedded", EMBEDDED), [a.bin]),
                 ("written", make(tmp, "written", WRITTEN), [a.bin]),
                 ("diamond40", make(tmp, "diamond", diamond(40)), [a.bin])]
        if a.oracle:
            cases.append(("embedded (reference)", cases[0][1], [a.oracle, "gen"]))
        for name, d, tool in cases:
            p = subprocess.run(command(tool, d), cwd=d, env=env, capture_output=True)
            if p.returncode != 0:
                sys.exit("%s: exit %d: %s" % (name, p.returncode, p.stderr.decode()))
        if a.callgrind:
            for name, d, tool in cases:
                if tool[0] != a.bin:
                    continue
                out = os.path.join(tmp, "cg.out")
                p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command(tool, d),
                                   cwd=d, env=env, capture_output=True, text=True)
                m = re.search(r"Collected : (\d+)", p.stderr)
                print("%-22s %14s instructions" % (name, format(int(m.group(1)), ",") if m else "?"))
            return
        times = {name: [] for name, _, _ in cases}
        for _ in range(a.runs):
            for name, d, tool in cases:
                t = time.perf_counter()
                subprocess.run(command(tool, d), cwd=d, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                times[name].append((time.perf_counter() - t) * 1000)
        med = {n: statistics.median(v) for n, v in times.items()}
        for n, m in med.items():
            print("%-22s median %8.2f ms over %d runs" % (n, m, len(times[n])))
        print("embedded / written: %.2f" % (med["embedded"] / med["written"]))


if __name__ == "__main__":
    main()
