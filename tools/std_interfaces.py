#!/usr/bin/env python3
"""Every exported interface of the Go standard library without type
parameters (outside internal, vendor, cmd and testdata), embedded alone in an
interface of a fresh module: stubsmith and the reference must agree, and every
file they write must build, vet and implement the interface.

    std_interfaces.py [--bin BIN] [--oracle O] [--goroot DIR] [--only REGEX] [--keep DIR]

The interfaces are found by reading the library's files (type X interface at
the top level, X exported, no type parameters, not in a _test.go file). One
module holds a package pair api_N (the declaring file) and impl_N (the
generated file, a Server type, notImplemented, and the assertion
var _ api_N.Server = (*Server)(nil)) per interface; go build and go vet run
once over the whole module. Never run by CTest.
"""
import argparse, os, re, shutil, subprocess, sys, tempfile

import repo
import runs

DECL = re.compile(r"^type\s+([A-Z]\w*)\s+interface\b", re.M)
GROUP = re.compile(r"^type\s*\((.*?)^\)", re.M | re.S)
GROUPED = re.compile(r"^\s+([A-Z]\w*)\s+interface\b", re.M)


def interfaces(goroot):
    src = os.path.join(goroot, "src")
    found = []
    for d, dirs, files in os.walk(src):
        rel = os.path.relpath(d, src)
        parts = rel.split(os.sep)
        dirs[:] = sorted(x for x in dirs if x not in ("internal", "vendor", "testdata", "cmd") or rel != ".")
        dirs[:] = [x for x in dirs if x not in ("internal", "testdata", "vendor")]
        if rel == "." or parts[0] in ("cmd", "builtin") or "internal" in parts:
            continue
        names = set()
        for f in sorted(files):
            if not f.endswith(".go") or f.endswith("_test.go"):
                continue
            text = open(os.path.join(d, f), encoding="utf-8", errors="replace").read()
            if re.search(r"^package\s+main\b", text, re.M) or "//go:build ignore" in text:
                continue
            names.update(DECL.findall(text))
            for g in GROUP.findall(text):
                names.update(GROUPED.findall(g))
        found += [(rel.replace(os.sep, "/"), n) for n in sorted(names)]
    return found


IMPL = """package lspimpl

import (
	"errors"

	api "example.com/std/api_{n}"
)

type Server struct{{}}

func notImplemented(name string) error {{ return errors.New(name) }}

var _ api.Server = (*Server)(nil)
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(repo.BUILD, "src", "stubsmith"))
    ap.add_argument("--oracle", default=repo.ORACLE)
    ap.add_argument("--goroot", default=subprocess.run(["go", "env", "GOROOT"], capture_output=True,
                                                       text=True).stdout.strip())
    ap.add_argument("--only", default="")
    ap.add_argument("--keep")
    a = ap.parse_args()
    tmp = a.keep or tempfile.mkdtemp(prefix="std-ifaces-")
    os.makedirs(tmp, exist_ok=True)
    with open(os.path.join(tmp, "go.mod"), "w") as f:
        f.write("module example.com/std\n\ngo 1.19\n")
    env = dict(os.environ)
    agree = differ = built = 0
    statuses = {}
    ok_dirs = []
    cases = [c for c in interfaces(a.goroot) if re.search(a.only, c[0] + "." + c[1])]
    for i, (path, name) in enumerate(cases):
        q = path.rsplit("/", 1)[-1]
        api, impl = os.path.join(tmp, "api_%d" % i), os.path.join(tmp, "impl_%d" % i)
        os.makedirs(api, exist_ok=True)
        with open(os.path.join(api, "server.go"), "w") as f:
            f.write('package api\n\nimport "%s"\n\ntype Server interface {\n\t%s.%s\n}\n' % (path, q, name))
        results = []
        for tool in (runs.ours(a.bin), runs.reference(a.oracle)):
            shutil.rmtree(impl, ignore_errors=True)
            os.makedirs(impl)
            with open(os.path.join(impl, "impl.go"), "w") as f:
                f.write(IMPL.format(n=i))
            results.append(runs.run(tool, ["-d", os.path.relpath(api, tmp) + "/server.go", "-u",
                                           os.path.relpath(impl, tmp), "-o", os.path.relpath(impl, tmp) + "/stubs.go"],
                                    tmp, env, os.path.join(tmp, "ast"), out=os.path.relpath(impl, tmp) + "/stubs.go"))
        bad = runs.compare(*results)
        key = "exit %s %s" % (results[1].status, runs.without_prefix(results[1].stderr).decode(errors="replace")[:60].strip())
        statuses[key] = statuses.get(key, 0) + 1
        if bad:
            differ += 1
            print("DIFFER %s.%s: %s" % (path, name, ", ".join(bad)))
            print("  ours:", results[0].status, results[0].stderr.decode(errors="replace").strip())
            print("  ref: ", results[1].status, results[1].stderr.decode(errors="replace").strip())
        else:
            agree += 1
        if results[0].status != 0:
            shutil.rmtree(impl, ignore_errors=True)
            shutil.rmtree(api, ignore_errors=True)
        else:
            ok_dirs.append((path, name, i))
    for k, v in sorted(statuses.items(), key=lambda kv: -kv[1]):
        print("%6d  %s" % (v, k))
    print("%d interfaces: %d agree, %d differ" % (len(cases), agree, differ))
    genv = dict(env, GOFLAGS="-mod=mod", GOPROXY="off", GOTOOLCHAIN="local")
    for cmd in (["go", "build", "./..."], ["go", "vet", "./..."]):
        p = subprocess.run(cmd, cwd=tmp, env=genv, capture_output=True, text=True)
        if p.returncode != 0:
            print(" ".join(cmd), "failed:\n" + p.stdout + p.stderr)
            break
    else:
        built = len(ok_dirs)
    print("go build and vet: %d of %d successes pass" % (built, len(ok_dirs)))
    if not a.keep:
        shutil.rmtree(tmp)
    return 0 if differ == 0 and built == len(ok_dirs) else 1


if __name__ == "__main__":
    sys.exit(main())
