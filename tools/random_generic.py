#!/usr/bin/env python3
"""Random Go files full of type parameters, compared with the reference.

    random_generic.py [-n COUNT] [-seed N] [-dumpcheck PATH] [-oracle PATH] [-write DIR]

Each file mixes generic declarations (type parameter lists, constraints
with unions and approximations, receivers of generic types, grouped type
declarations, the "type A [" forms) with bodies that instantiate, index and
convert; about one in five has a syntax error. Exit status, errors and dump
of `oracle dump FILE` must equal those of tools/dumpcheck (built on demand
into build/ from build/src/libgosyntax.a). Differing files are kept and
listed. With -write DIR the files are only written, for syntax_rate.py.
"""
import argparse, os, random, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

NAMES = ["T", "U", "K", "V", "E", "S", "P", "Q", "_", "x", "List", "Pair", "any", "int", "A", "B", "C", "N", "M"]

class G:
    """Makes the pieces of one file from a seeded random source."""
    def __init__(self, rng): self.r = rng
    def name(self): return self.r.choice(NAMES)
    def typ(self, d=0):
        r = self.r.random()
        if d > 3: return self.r.choice(["int", "T", "string", "any"])
        if r < 0.12: return "*" + self.typ(d+1)
        if r < 0.2: return "[]" + self.typ(d+1)
        if r < 0.25: return "[%s]%s" % (self.r.choice(["N", "2", "N*M"]), self.typ(d+1))
        if r < 0.3: return "map[%s]%s" % (self.typ(d+1), self.typ(d+1))
        if r < 0.33: return "chan " + self.typ(d+1)
        if r < 0.36: return "func(%s) %s" % (self.typ(d+1), self.typ(d+1))
        if r < 0.5: return "%s[%s]" % (self.r.choice(["List", "Pair", "pkg.Box", "Set"]), ", ".join(self.typ(d+1) for _ in range(self.r.randint(1, 3))))
        if r < 0.55: return "interface{ %s }" % self.elem(d+1)
        if r < 0.58: return "struct{ %s }" % self.r.choice(["a int", "List[T]", "*Pair[K, V]", "x, y T", "pkg.Box[int]"])
        if r < 0.62: return "pkg." + self.r.choice(["T", "Box"])
        return self.name()
    def term(self, d):
        return ("~" if self.r.random() < 0.4 else "") + self.typ(d+1)
    def elem(self, d=0):
        r = self.r.random()
        if r < 0.3: return "M(%s) %s" % (self.typ(d+1), self.typ(d+1))
        if r < 0.4: return "%s[%s]" % (self.r.choice(["List", "m", "pkg.L"]), ", ".join(self.typ(d+1) for _ in range(self.r.randint(1, 2))))
        return " | ".join(self.term(d) for _ in range(self.r.randint(1, 3)))
    def constraint(self):
        r = self.r.random()
        if r < 0.3: return self.r.choice(["any", "comparable", "Number", "pkg.C"])
        if r < 0.6: return " | ".join(self.term(0) for _ in range(self.r.randint(1, 3)))
        if r < 0.8: return "interface{ %s }" % "; ".join(self.elem() for _ in range(self.r.randint(0, 3)))
        return self.typ()
    def tparams(self):
        out = []
        for _ in range(self.r.randint(1, 3)):
            names = ", ".join(self.r.choice(["T", "U", "K", "V", "E", "S", "P", "_"]) for _ in range(self.r.randint(1, 2)))
            out.append(names + " " + self.constraint())
        return "[" + ", ".join(out) + ("," if self.r.random() < 0.2 else "") + "]"
    def params(self):
        ps = []
        for i in range(self.r.randint(0, 3)):
            ps.append((self.r.choice(["a", "b", "x", "T", "_"]) + " " if self.r.random() < 0.7 else "") + self.typ())
        named = [p for p in ps if " " in p and not p.startswith(("map", "chan", "func", "interface", "struct"))]
        if named and len(named) != len(ps):
            ps = named
        return "(" + ", ".join(ps) + ")"
    def expr(self, d=0):
        r = self.r.random()
        if d > 3: return self.r.choice(["x", "1", "T", "a"])
        if r < 0.15: return "%s[%s](%s)" % (self.r.choice(["F", "Map", "pkg.F"]), ", ".join(self.typ(d+1) for _ in range(self.r.randint(1, 2))), self.expr(d+1))
        if r < 0.25: return "%s[%s]{%s}" % (self.r.choice(["List", "Pair", "pkg.Box"]), ", ".join(self.typ(d+1) for _ in range(self.r.randint(1, 2))), self.r.choice(["", "x", "1, 2", "a: b"]))
        if r < 0.32: return "%s[%s]" % (self.r.choice(["a", "x", "m"]), ", ".join(self.expr(d+1) for _ in range(self.r.randint(1, 3))))
        if r < 0.38: return "(*%s[%s]).%s" % (self.r.choice(["List", "Pair"]), self.typ(d+1), "Push")
        if r < 0.45: return "%s %s %s" % (self.expr(d+1), self.r.choice(["+", "*", "|", "==", "<"]), self.expr(d+1))
        if r < 0.5: return "func%s %s { return %s }" % (self.params(), self.typ(), self.expr(d+1))
        if r < 0.55: return "~" + self.expr(d+1)
        return self.r.choice(["x", "a", "T", "List", "1", "nil", "F"])
    def stmt(self, d=0):
        r = self.r.random()
        if r < 0.15: return "x := " + self.expr()
        if r < 0.25: return "var v %s = %s" % (self.typ(), self.expr())
        if r < 0.35: return "type %s%s %s" % (self.r.choice(["L", "T", "A"]), self.tparams() if self.r.random() < 0.7 else "", self.typ())
        if r < 0.42: return "type (\n\t\t%s\n\t)" % "\n\t\t".join("%s%s %s" % (self.r.choice(["A", "B", "T"]), self.tparams() if self.r.random() < 0.5 else "", self.typ()) for _ in range(self.r.randint(1, 3)))
        if r < 0.5: return "if v := (%s); v != nil {\n\t\t%s\n\t}" % (self.expr(), self.stmt(d+1) if d < 2 else "_ = v")
        if r < 0.56: return "for _, e := range (%s) {\n\t\t_ = e\n\t}" % self.expr()
        if r < 0.62: return "switch y := x.(type) {\n\tcase %s, %s:\n\t\t_ = y\n\t}" % (self.typ(), self.typ())
        if r < 0.68: return "%s[%s](%s)" % (self.r.choice(["a", "F"]), self.expr(), self.expr())
        if r < 0.72: return "go F[%s](%s)" % (self.typ(), self.expr())
        return "_ = " + self.expr()
    def decl(self):
        r = self.r.random()
        if r < 0.3:
            return "type %s%s %s" % (self.r.choice(["List", "Pair", "Set", "A", "B"]), self.tparams() if self.r.random() < 0.8 else "", self.typ())
        if r < 0.4:
            return "type (\n%s\n)" % "\n".join("\t%s%s %s" % (self.r.choice(["A", "B", "C", "T", "U"]), self.tparams() if self.r.random() < 0.6 else "", self.typ()) for _ in range(self.r.randint(1, 4)))
        if r < 0.5:
            return "type %s [%s]%s" % (self.r.choice(["Arr", "B"]), self.r.choice(["N", "N * M", "P *C", "P (C)", "len(x)", "2"]), self.typ())
        if r < 0.75:
            recv = ""
            if self.r.random() < 0.4:
                recv = "(%s%s[%s]) " % (self.r.choice(["r *", "r ", "", "_ *"]), self.r.choice(["List", "Pair"]), ", ".join(self.r.choice(["T", "U", "_", "K", "V"]) for _ in range(self.r.randint(1, 2))))
            tp = self.tparams() if not recv and self.r.random() < 0.7 else ""
            body = "\n\t".join(self.stmt() for _ in range(self.r.randint(0, 4)))
            return "func %s%s%s%s %s {\n\t%s\n}" % (recv, self.r.choice(["F", "Map", "m", "init", "Push"]), tp, self.params(), self.typ() if self.r.random() < 0.5 else "", body)
        if r < 0.9:
            return "var %s = %s" % (self.r.choice(["x", "a", "v"]), self.expr())
        return "type I interface {\n\t%s\n}" % "\n\t".join(self.elem() for _ in range(self.r.randint(1, 4)))

def make(seed):
    """The text of file number seed."""
    g = G(random.Random(seed))
    return "package p\n\n" + "\n\n".join(g.decl() for _ in range(g.r.randint(1, 8))) + "\n"

def check(path, dumpcheck, oracle):
    w = subprocess.run([oracle, "dump", path], capture_output=True)
    g = subprocess.run([dumpcheck, path], capture_output=True)
    same = (w.returncode == g.returncode and w.stdout == g.stdout
            and w.stderr.strip() == g.stderr.strip())
    return same, w.returncode, w.stderr.decode(errors="replace").strip()[:150], \
        g.stderr.decode(errors="replace").strip()[:150]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..")
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=1000)
    ap.add_argument("-seed", type=int, default=1)
    ap.add_argument("-oracle", default="/work/shared/bin/oracle")
    ap.add_argument("-dumpcheck", default=os.path.join(root, "build", "dumpcheck"))
    ap.add_argument("-write", metavar="DIR")
    a = ap.parse_args()
    if a.write:
        os.makedirs(a.write, exist_ok=True)
        for s in range(a.seed, a.seed + a.n):
            open(os.path.join(a.write, "r%d.go" % s), "w").write(make(s))
        return 0
    lib = os.path.join(root, "build", "src", "libgosyntax.a")
    tool = os.path.join(here, "dumpcheck.cc")
    if not os.path.exists(a.dumpcheck) or os.path.getmtime(a.dumpcheck) < max(
            os.path.getmtime(lib), os.path.getmtime(tool)):
        subprocess.run(["g++", "-O2", "-std=c++20", "-I" + os.path.join(root, "src"), tool, lib,
                        "-licuuc", "-lpthread", "-o", a.dumpcheck], check=True)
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
