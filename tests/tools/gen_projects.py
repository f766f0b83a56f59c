#!/usr/bin/env python3
"""Random projects for comparing stubsmith with the reference tool, by hand.

    gen_projects.py compare --bin BUILD/src/stubsmith [--count N] [--seed S] [--modules] [--generic]
    gen_projects.py make OUTDIR --seed S [--modules] [--generic]  (one project, in the fixture layout)

A project has a declaring file api/server.go with an interface of many
methods of random shapes (sometimes a type the generator does not render,
an embedded interface, a second declaration inside a function, a syntax
error, another kind of type), and a directory impl/ with implementations
spread over several files, files of other packages, duplicates, decoys
and now and then a broken file or an odd entry. With --generic, both sides
also hold generic declarations (type parameters, constraints, instances),
and now and then an interface method uses an instantiated type or the
interface holds a constraint element.

With --modules the same project is laid out inside a Go module: go.mod at the
root with a module path of varied shape (dots, dashes, version suffixes, no
dot, quoted, with comments; now and then none, none with a module directive,
or a nearer one that is a directory or a nested module), the declaring file
at the module root or a few directories down in a package whose name differs
from its directory, the implementing package elsewhere in the module with
test files and files named "_x.go" or ".x.go" that hold further
implementations, and a previous output file that is absent, empty,
merge-conflicted or valid (also named through a link). The run happens at
the module root or, as go generate does it, in the implementing directory.
Implementations always name their parameters, so the stubs forward with the
same names whatever rule a tool applies to unnamed ones.

compare runs both tools on a copy of each project and checks exit status,
standard error after the "file:line: " prefix, the dump (our /tmp/ast
against the reference's ORACLE_AST_PATH) and the generated file, and
prints the figures. Never run by CTest.

Other programs (test suites) write /tmp/ast too; for figures that nothing
else disturbs, run the comparison with a /tmp of its own:
    unshare -m --propagation private sh -c \
        'mount -t tmpfs tmpfs /tmp && gen_projects.py compare --bin ...'
"""
import argparse, os, random, re, shutil, subprocess, sys, tempfile

WORDS = ("text document did open close change save will rename hover signature help "
         "completion resolve definition declaration type implementation references highlight "
         "symbol code action lens link color formatting range folding selection call").split()
EXPORTED = ["Location", "Range", "Position", "DocumentURI", "Ärger", "Ωmega", "TextEdit"]
LOWER = ["string", "int", "bool", "error", "byte", "uint32", "float64", "any", "ärger", "_x", "ǅ"]
QUAL = ["context.Context", "json.RawMessage", "pkg.Item", "pkg.Sub", "protocol.Foo"]
BAD = ["map[string]int", "chan int", "<-chan bool", "func()", "func(int) error", "struct{}",
       "struct{ a int }", "(int)", "(*Location)"]
PREFIX = re.compile(rb"^[^:\n]*:[0-9]+: ", re.M)

# Generic declarations for --generic projects: declaring file, interface
# method types, interface elements, implementing package.
GENERIC_DECLS = [
    "type List[T any] struct {\n\tnext *List[T]\n\tval  T\n}",
    "type Pair[K comparable, V any] struct {\n\tKey K\n\tVal V\n}",
    "type Number interface {\n\t~int | ~int64 | ~float64\n}",
    "func Map[S ~[]E, E any, R any](s S, f func(E) R) []R { return nil }",
    "func (l *List[T]) Push(v T) { l.next = &List[T]{val: v} }",
    "func (p Pair[_, V]) Value() V { return p.Val }",
    "type Set[T comparable] map[T]struct{}",
    "type Opt[T any] = Pair[T, bool]",
    "type Arr [N]int\n\nconst N = 4",
    "type Ptr[P *Location] struct{ p P }",
    "type (\n\tTree[T interface{ Less(T) bool }] struct{ l, r *Tree[T] }\n\tLeaf Tree[T]\n)",
    "var cache = Map[[]int, int, string]",
]
GENERIC_TYPES = ["List[int]", "*List[Location]", "Pair[string, int]", "[]Set[DocumentURI]",
                 "pkg.Box[int]", "Opt[T]"]
GENERIC_ELEMS = ["~int", "int | string", "List[int]", "pkg.Box[int, string]", "~[]byte | ~string"]
GENERIC_IMPL = [
    "func first[T any](xs []T) T { return xs[0] }",
    "type cache[K comparable, V any] struct{ m map[K]V }",
    "func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }",
    "func keys[M ~map[K]V, K comparable, V any](m M) []K { return nil }",
    "var _ = first[int]([]int{1})",
    "func (s *Server) use() { _ = cache[string, int]{}; _ = first[cache[int, int]] }",
    "type ordered interface{ ~int | ~string }",
]


def camel(rng, n):
    return "".join(rng.choice(WORDS).capitalize() for _ in range(n))


class Gen:
    def __init__(self, rng, named_only=False, grng=None):
        self.rng = rng
        self.grng = grng  # generic choices, apart so that rng's sequence stays the same
        self.bad = rng.random() < 0.15  # this project may hold an unsupported type
        self.named_only = named_only  # implementations name every parameter, never "_"
        self.names = ["a", "b", "ctx", "params", "x", "n", "Über"] if named_only else \
            ["a", "b", "ctx", "params", "x", "_", "n", "Über"]

    def typ(self, depth=0):
        r = self.rng.random()
        if self.grng is not None and self.grng.random() < 0.003:
            return self.grng.choice(GENERIC_TYPES)
        if self.bad and r < 0.02:
            return self.rng.choice(BAD)
        if depth < 3 and r < 0.15:
            return "*" + self.typ(depth + 1)
        if depth < 3 and r < 0.25:
            return "[]" + self.typ(depth + 1)
        if depth < 3 and r < 0.28:
            return "[%d]%s" % (self.rng.randint(1, 9), self.typ(depth + 1))
        if r < 0.31:
            return self.rng.choice(["interface{}", "interface{ M() }", "interface {\n\t\tM(x int) error\n\t}"])
        if r < 0.5:
            return self.rng.choice(QUAL)
        if r < 0.75:
            return self.rng.choice(EXPORTED)
        return self.rng.choice(LOWER)

    def fields(self, allow_names=True, variadic_ok=False):
        n = self.rng.choice([0, 1, 1, 2, 2, 3, 4])
        named = allow_names and (self.named_only or self.rng.random() < 0.7)
        out = []
        for i in range(n):
            t = self.typ()
            if named:
                k = self.rng.choice([1, 1, 1, 2, 3])
                names = ", ".join((lambda n: n + str(i) if n == "n" else n)(self.rng.choice(self.names)) + str(i) * (j > 0) for j in range(k))
                out.append(names + " " + t)
            else:
                out.append(t)
        if self.bad and variadic_ok and self.rng.random() < 0.05:
            out.append(("rest ...int" if named else "...int"))
        return out

    def results(self):
        r = self.rng.random()
        if r < 0.12:
            return ""
        if r < 0.5:
            t = self.typ()
            return " " + (t if not t.startswith("(") else "(" + t + ")")
        fs = self.fields()
        if not fs:
            return " ()"
        return " (" + ", ".join(fs) + ")"

    def method(self, name, counts=None):
        fs = self.fields(variadic_ok=True)
        if counts is not None:
            counts[lowered(name)] = len(fs)
        return "%s(%s)%s" % (name, ", ".join(fs), self.results())


KEYWORDS = {"break", "case", "chan", "const", "continue", "default", "defer", "else",
            "fallthrough", "for", "func", "go", "goto", "if", "import", "interface", "map",
            "package", "range", "return", "select", "struct", "switch", "type", "var"}


def lowered(name):
    c = name[0]
    low = c.lower()
    if len(low) != 1:  # full case mapping; the simple one is what Go uses
        low = {"İ": "i"}.get(c, c)
    return low + name[1:]


def make_project(root, seed, named_only=False, generic=False):
    rng = random.Random(seed)
    grng = random.Random(seed * 104729 + 7) if generic else None
    g = Gen(rng, named_only, grng)
    api = os.path.join(root, "api"); impl = os.path.join(root, "impl")
    os.makedirs(api); os.makedirs(impl)
    tname = "Server" if rng.random() < 0.9 else rng.choice(["Api", "server", "Other"])
    nm = rng.randint(0, 40)
    names = []
    for _ in range(nm):
        r = rng.random()
        if names and r < 0.05:
            names.append(rng.choice(names))              # declared twice
        elif names and r < 0.1:
            n = rng.choice(names); names.append(n[0].swapcase() + n[1:])  # same Internal
        elif r < 0.13:
            names.append(rng.choice(["Über", "Ȼx", "İnit", "Σum", "_hidden", "lower"]) + camel(rng, 1))
        else:
            n = camel(rng, rng.randint(1, 3))
            names.append(n + "X" if lowered(n) in KEYWORDS else n)
    lines = ["// Code for a language server.", "", "package protocol", "",
             'import (\n\t"context"\n\t"encoding/json"\n)', ""]
    counts = {}
    body = ["\t// %s does things.\n\t%s" % (n, g.method(n, counts)) for n in names]
    if rng.random() < 0.05 and body:
        body.insert(rng.randrange(len(body) + 1), "\t" + rng.choice(["io.Closer", "Closer", "json.Marshaler"]))
    if grng is not None and grng.random() < 0.05:
        body.insert(grng.randrange(len(body) + 1), "\t" + grng.choice(GENERIC_ELEMS))
    kind = rng.random()
    if kind < 0.04:
        lines.append("type %s struct{ a int }" % "Server")
    elif kind < 0.06:
        lines.append("type Server = interface {\n%s\n}" % "\n".join(body))
    else:
        lines.append("type Server interface {\n%s\n}" % "\n".join(body))
    lines.append("")
    if rng.random() < 0.1:
        lines.append("func init() {\n\ttype Server interface {\n\t\t%s\n\t}\n\t_ = 1\n}\n" % g.method(camel(rng, 2)))
    for e in rng.sample(EXPORTED[:4], 2):
        lines.append("type %s struct {\n\tA string `json:\"a\"`\n\tB map[string]interface{}\n}\n" % e)
    if grng is not None:
        for d in grng.sample(GENERIC_DECLS, grng.randint(1, 5)):
            lines.insert(grng.randrange(6, len(lines) + 1), d + "\n")
    src = "\n".join(lines)
    if rng.random() < 0.05:
        cut = rng.randrange(len(src))
        src = src[:cut] + rng.choice(["(", "}", "@", "\"", "func", ",,"]) + src[cut:]
    open(os.path.join(api, "server.go"), "w").write(src)

    # Implementations.
    nfiles = rng.randint(1, 6)
    fnames = sorted(set(rng.choice(["a", "b", "c", "handlers", "lifecycle", "text", "x_test", "Z", ".hidden", "workspace"]) + ".go" for _ in range(nfiles)))
    files = {f: ["package lspimpl", "", 'import "context"', "", "var _ context.Context", ""] for f in fnames}
    if rng.random() < 0.9:
        files[fnames[0]] += ["type Server struct{}", "",
                             "func notImplemented(name string) error { return nil }", ""]
    targets = sorted({lowered(n) for n in names if rng.random() < 0.6})
    if rng.random() < 0.1 and targets:
        targets.append(rng.choice(targets))  # a second implementation
    for t in targets:
        f = rng.choice(fnames)
        ps = g.fields(allow_names=named_only or rng.random() < 0.95)
        ps = [p for p in ps if "..." not in p]
        if (rng.random() < 0.97 or named_only) and t in counts:
            # As many fields as the interface method has, most of the time.
            ps = ["%s %s" % (rng.choice(["ctx", "params", "x", "a%d" % i] + ([] if named_only else ["_"])), g.typ())
                  for i in range(counts[t])]
        recv = rng.choice(["(s *Server) ", "", "(o other) "])
        files[f].append("func %s%s(%s) {}\n" % (recv, t, ", ".join(ps)))
    for _ in range(rng.randint(0, 3)):
        f = rng.choice(fnames)
        d = rng.choice(names) if names else "Foo"
        if named_only and not d[:1].isupper():
            d = "Foo"  # an implementation without parameters would leave the stub's unnamed
        files[f].append(rng.choice(["func %s() {}\n" % d, "var %s = 1\n" % lowered(d),
                                    "type %sX int\n" % lowered(d), "func helper%d() {}\n" % rng.randint(0, 99)]))
    if grng is not None:
        for d in grng.sample(GENERIC_IMPL, grng.randint(1, 4)):
            files[grng.choice(fnames)].append(d + "\n")
        if targets and grng.random() < 0.2:
            # An implementation with type parameters of its own.
            files[grng.choice(fnames)].append("func %s[T any](ctx T, params *List[T]) {}\n" % grng.choice(targets))
    for f, ls in files.items():
        open(os.path.join(impl, f), "w").write("\n".join(ls) + "\n")
    if rng.random() < 0.2:
        open(os.path.join(impl, "other_test.go"), "w").write(
            "package lspimpl_test\n\nfunc %s() {}\n" % (lowered(names[0]) if names else "x"))
    if rng.random() < 0.1:
        open(os.path.join(impl, "README"), "w").write("not go {\n")
    if rng.random() < 0.05:
        open(os.path.join(impl, rng.choice(["b.go", "zz.go", "broken.go"])), "w").write("package lspimpl\nfunc (\n")
    if rng.random() < 0.03:
        os.makedirs(os.path.join(impl, rng.choice(["dir.go", "sub"])))
    if rng.random() < 0.03:
        for f in os.listdir(impl):
            if f.endswith(".go") and os.path.isfile(os.path.join(impl, f)):
                open(os.path.join(impl, f), "w").write("package other\n")
    use = rng.choice(["impl"] * 6 + ["impl/", "./impl", "impl/../impl", ".//impl/."])
    return ["-t", tname, "-d", "api/server.go", "-u", use, "-o", "out.go"]


MODULES = ["example.com/langserver", "github.com/some-org/go-lsp-server", "gitlab.example.org/team/lsp/v2",
           "lspserver", "my-server/v3", "go.example.io/x.y/z", "company.internal/tools/lsp.v1",
           "example.com/A-Mixed_Case~path", "server"]
DIRS = ["internal", "lsp", "protocol", "pkg", "api", "v1", "go-lsp", "x.y", "proto_col", "Üx"]
PACKAGES = ["protocol", "lsp", "proto", "api", "types", "ǅpkg", "p2"]
IMPLDIRS = ["impl", "lspimpl", "internal/lspimpl", "cmd/server/impl", "server"]


def gomod_text(rng, mod):
    r = rng.random()
    if r < 0.03:
        return "go 1.21\n\nmodulex %s\n" % mod  # no module directive
    line = "module %s" % (mod if rng.random() < 0.7 else '"%s"' % mod)
    if rng.random() < 0.3:
        line += rng.choice([" // the module", "// tight", "\t// tabbed"])
    head = rng.choice(["", "// Code of the server.\n\n", "// module example.com/old\n"])
    tail = rng.choice(["", "\ngo 1.21\n", "\ngo 1.22\n\nrequire (\n\tgolang.org/x/tools v0.1.0\n)\n"])
    return head + line + rng.choice(["\n", "\r\n", ""]) + tail


def make_module_project(root, seed, generic=False):
    """A project of make_project laid out inside a Go module; returns the
    arguments and the working directory relative to root."""
    rng = random.Random(seed * 7919 + 1)
    flat = root + ".flat"
    args = make_project(flat, seed, named_only=True, generic=generic)
    typ = args[args.index("-t") + 1]
    mod = rng.choice(MODULES)
    depth = rng.choice([0, 1, 1, 2, 3, 4])
    protodir = "/".join(rng.choice(DIRS) for _ in range(depth))
    impldir = rng.choice(IMPLDIRS)
    if impldir == protodir:
        impldir += "/impl"
    os.makedirs(os.path.join(root, protodir or "."), exist_ok=True)
    src = open(os.path.join(flat, "api", "server.go"), encoding="utf-8", errors="surrogateescape").read()
    pkg = rng.choice(PACKAGES)
    src = src.replace("package protocol", "package " + pkg, 1)
    open(os.path.join(root, protodir, "server.go"), "w", encoding="utf-8", errors="surrogateescape").write(src)
    shutil.copytree(os.path.join(flat, "impl"), os.path.join(root, impldir), symlinks=True)
    shutil.rmtree(flat)

    r = rng.random()
    if r < 0.9:
        open(os.path.join(root, "go.mod"), "w").write(gomod_text(rng, mod))
    if depth and rng.random() < 0.15:
        # Something nearer than the root's go.mod: a directory, or a nested module.
        near = "/".join(protodir.split("/")[:rng.randint(1, depth)])
        if rng.random() < 0.5:
            os.makedirs(os.path.join(root, near, "go.mod"))
        else:
            open(os.path.join(root, near, "go.mod"), "w").write(gomod_text(rng, rng.choice(MODULES) + "/nested"))

    # Files go build leaves out, holding implementations that would clash.
    impl = os.path.join(root, impldir)
    names = [l.split("(")[0].split()[-1] for l in src.split("\n") if l.startswith("\t") and "(" in l and not l.strip().startswith("//")]
    for name in rng.sample(["impl_test.go", "_x.go", ".x.go", "_test.go", "z_test.go"], rng.randint(0, 3)):
        body = "".join("func (s *Server) %s(ctx int) {}\n" % lowered(n) for n in rng.sample(names, min(len(names), 2)))
        if rng.random() < 0.3:
            body += "func (\n"
        open(os.path.join(impl, name), "w").write("package lspimpl\n\n" + body)
    if rng.random() < 0.1:
        os.symlink("user@host.42:1700000000", os.path.join(impl, ".#stubs.go"))

    # The previous output.
    prev = rng.choice(["absent", "absent", "empty", "conflicted", "valid"])
    stubs = os.path.join(impl, "stubs.go")
    low = lowered(names[0]) if names else "hover"
    if prev == "empty":
        open(stubs, "w").close()
    elif prev == "conflicted":
        open(stubs, "w").write("package lspimpl\n\n<<<<<<< HEAD\nfunc (s *%s) A() {}\n=======\nfunc (s *%s) B() {}\n>>>>>>> other\n" % (typ, typ))
    elif prev == "valid":
        open(stubs, "w").write("package lspimpl\n\n// code generated by stubsmith. DO NOT EDIT.\n\n"
                               "func (s *%s) %s() error {\n\treturn s.%s()\n}\n" % (typ, low, low))

    out = os.path.join(impldir, "stubs.go")
    if rng.random() < 0.15:
        os.makedirs(os.path.join(root, "gen"), exist_ok=True)
        os.symlink(os.path.join("..", impldir, "stubs.go"), os.path.join(root, "gen", "out.go"))
        out = "gen/out.go"
    decl = os.path.join(protodir, "server.go") if protodir else "server.go"
    if rng.random() < 0.5:
        # As go generate runs it: in the implementing directory.
        up = "/".join([".."] * len(impldir.split("/")))
        return ["-t", typ, "-d", up + "/" + decl, "-u", rng.choice([".", "./"]),
                "-o", os.path.relpath(out, impldir)], impldir
    return ["-t", typ, "-d", rng.choice(["", "./"]) + decl, "-u", impldir + rng.choice(["", "/"]), "-o", out], "."


def run(cmd, cwd, env=None, executable=None):
    p = subprocess.run(cmd, cwd=cwd, env=env, executable=executable,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.returncode, p.stdout, PREFIX.sub(b"", p.stderr)


def classify(msg):
    """The kind of a diagnostic, without its particulars."""
    for pat, kind in [(r"^found ", "duplicate implementation"), (r"^Fatal ", "unsupported type"),
                      (r" embeds ", "embedded interface"), (r"not an interface", "not an interface"),
                      (r": no package", "no package lspimpl"), (r": no type ", "no type"),
                      (r": no module directive", "no module directive"), (r"^\"[^\n]*\":", "directory parse error"),
                      (r"^api/", "syntax error in declaring file"), (r" declares \d+ param", "too few parameters"),
                      (r"^\d+:\d+: ", "formatter error")]:
        if re.search(pat, msg):
            return kind
    return msg[:40]


def compare(a):
    figures = {"agree": 0, "differ": 0}
    statuses = {}
    for i in range(a.count):
        seed = a.seed + i
        with tempfile.TemporaryDirectory() as tmp:
            gen = os.path.join(tmp, "gen")
            if a.modules:
                args, sub = make_module_project(gen, seed, a.generic)
            else:
                args, sub = make_project(gen, seed, generic=a.generic), "."
            ref = os.path.join(tmp, "ref"); ours = os.path.join(tmp, "ours")
            shutil.copytree(gen, ref, symlinks=True); shutil.copytree(gen, ours, symlinks=True)
            rcwd = os.path.join(ref, sub); ocwd = os.path.join(ours, sub)
            rast = os.path.join(tmp, "ref.ast")
            # PWD as a shell would set it (the go.mod search starts from it).
            r = run([a.oracle, "gen"] + args, rcwd, dict(os.environ, ORACLE_AST_PATH=rast, PWD=rcwd))
            with open("/tmp/ast", "w") as f:
                f.write("stale\n")
            o = run(["stubsmith"] + args, ocwd, dict(os.environ, PWD=ocwd), executable=os.path.abspath(a.bin))
            def slurp(p):
                return open(p, "rb").read() if os.path.isfile(p) else None
            diffs = []
            # Without the output phase our run ends where the reference's
            # reaches it: only the earlier phases can be compared then.
            reached_output = a.no_output and o[0] == 0 and not o[2]
            # Diagnostics may name a file by its absolute path, inside either copy.
            rerr = r[2].replace(ref.encode(), b"$ROOT"); oerr = o[2].replace(ours.encode(), b"$ROOT")
            if not reached_output:
                if r[0] != o[0]: diffs.append("status %d vs %d" % (r[0], o[0]))
                if rerr != oerr: diffs.append("stderr %r vs %r" % (rerr[:200], oerr[:200]))
            if r[1] != o[1]: diffs.append("stdout")
            rdump = slurp(rast)
            odump = slurp("/tmp/ast")
            for _ in range(2):  # another program may have written /tmp/ast meanwhile
                if odump == (rdump if rdump is not None else b"stale\n"):
                    break
                with open("/tmp/ast", "w") as f:
                    f.write("stale\n")
                o = run(["stubsmith"] + args, ocwd, dict(os.environ, PWD=ocwd), executable=os.path.abspath(a.bin))
                odump = slurp("/tmp/ast")
            if rdump is None and odump != b"stale\n" or rdump is not None and rdump != odump:
                diffs.append("dump")
            outp = args[args.index("-o") + 1]
            if not a.no_output and slurp(os.path.join(rcwd, outp)) != slurp(os.path.join(ocwd, outp)):
                diffs.append("generated file")
            key = "%d %s" % (r[0], classify(r[2].decode(errors="replace")))
            if a.modules and r[0] == 0:
                imp = (slurp(os.path.join(rcwd, outp)) or b"").split(b"\n")[7].decode(errors="replace").strip()
                key += " (imports %s)" % ("the built-in path" if "langserver/internal/lsp/protocol" in imp
                                            else "a module path")
            statuses[key] = statuses.get(key, 0) + 1
            if diffs:
                figures["differ"] += 1
                print("seed %d: %s" % (seed, "; ".join(diffs)))
            else:
                figures["agree"] += 1
    print("%d projects: %d agree, %d differ" % (a.count, figures["agree"], figures["differ"]))
    for k, v in sorted(statuses.items(), key=lambda kv: -kv[1]):
        print("  %5d  exit %s" % (v, k))
    return figures["differ"] == 0


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("compare")
    c.add_argument("--bin", required=True)
    c.add_argument("--oracle", default="/work/shared/bin/oracle")
    c.add_argument("--count", type=int, default=200)
    c.add_argument("--seed", type=int, default=1)
    c.add_argument("--generic", action="store_true", help="projects with generic declarations")
    c.add_argument("--no-output", action="store_true",
                   help="the binary has no output phase yet: compare the earlier phases only")
    c.add_argument("--modules", action="store_true", help="projects inside Go modules")
    m = sub.add_parser("make")
    m.add_argument("outdir")
    m.add_argument("--seed", type=int, required=True)
    m.add_argument("--modules", action="store_true", help="a project inside a Go module")
    m.add_argument("--generic", action="store_true", help="with generic declarations")
    a = ap.parse_args()
    if a.cmd == "compare":
        sys.exit(0 if compare(a) else 1)
    if a.modules:
        args, sub = make_module_project(os.path.join(a.outdir, "in"), a.seed, a.generic)
    else:
        args, sub = make_project(os.path.join(a.outdir, "in"), a.seed, generic=a.generic), "."
    open(os.path.join(a.outdir, "args"), "w").write("\n".join(args) + "\n")
    if sub != ".":
        open(os.path.join(a.outdir, "cwd"), "w").write(sub + "\n")


if __name__ == "__main__":
    main()
