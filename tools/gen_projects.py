#!/usr/bin/env python3
"""Whole-run fixture projects: random ones, their comparison with the
reference tool, and the recording of what the reference tool does.

    gen_projects.py compare [--bin BIN] [--oracle O] [--count N] [--seed S] [--modules | --small | --platforms | --forms [--packages]] [--generic]
    gen_projects.py make OUTDIR --seed S [--modules | --small | --platforms | --forms [--packages]] [--generic]
    gen_projects.py record [--oracle O] [CASE_DIR...]

BIN defaults to build/src/stubsmith, O to ../shared/bin/oracle beside the
repository.

A case directory under tests/testdata/projects (the fixtures that
tests/projects_test.cc runs) holds:
    in/     the project, copied to a fresh directory for every run
    args    the command-line arguments, one per line; $ROOT stands for that
            fresh directory
    cwd     (optional) the working directory of the run, relative to it
    env     (optional) NAME=VALUE lines set in the run's environment, $ROOT
            standing for that fresh directory; GOOS, GOARCH, CGO_ENABLED and
            GOFLAGS are unset unless given there (record does the same)
make writes in/, args, cwd and env of a random project; record writes want/
with what `oracle gen` does there (every case, or the ones named):
    status  the exit status
    stderr  standard error, each diagnostic without its "file:line: " prefix,
            the fresh directory written as $ROOT
    ast     the dump, when the run wrote one
    out     the file -o names, when the run left a regular file there
Review the diff before committing. A case with a file "differs" (saying
why) is where stubsmith differs from the reference on purpose: its want/ is
written by hand, and record leaves it alone.

A random project has a declaring file api/server.go with an interface of
many methods of random shapes (sometimes a type the generator does not
render, an embedded interface, a second declaration inside a function, a
syntax error, another kind of type), and a directory impl/ with
implementations spread over several files (methods of the stubs' type or of
another, and plain functions, which implement nothing), exported methods
written by hand (on the -t type under every receiver form, or on another),
files of other packages, duplicates, decoys and now and then a broken file
or an odd entry. The implementing package has a random name (lspimpl most
often); now and then a second package or an external test package in a
file go build compiles stands beside it. With
--generic, both sides also hold generic declarations (type parameters,
constraints, instances), and now and then an interface method uses an
instantiated type or the interface holds a constraint element.

With --small, a project of a few methods whose implementations name their
parameters in every way (all or none, blank, like the receiver, like the
argN names of forwarding stubs, too few or too many); --generic does not
apply to it.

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

With --platforms, a plain interface whose implementations sit in files
with platform suffixes (x_linux.go, x_arm64.go, x_windows_amd64.go) and
//go:build or // +build constraints, some malformed or misplaced; the files
left out for the target hold duplicates and syntax errors. Each project
comes with its target: random GOOS, GOARCH, CGO_ENABLED and GOFLAGS tags,
written to env by make; --generic does not apply to it.

With --forms, a Go module whose interface draws every type form at random
depth; the implementing package, of a random name, holds implementations,
plain functions of their names and methods written by hand with the
interface's own signatures, and asserts var _ protocol.Server =
(*Server)(nil). compare builds and vets every generated file with go.

With --forms --packages, the declaring file also imports packages of the
standard library and another package of the module: its interface embeds
their interfaces (io.ReadWriteCloser, net.Conn, http.ResponseWriter, ...,
one of the module's own, and one declared in another file of the
declaring package that names time under another name), and its methods
use their types (time.Time, time.Duration, os.FileMode, netip.Addr, big.Int,
a struct and a duration of the module's package, the declaring package's
own type D time.Duration and alias T = time.Time), so that zero values are
followed across packages.

compare runs both tools on a copy of each project (seeds S to S+N-1), each
with a dump path of its own, and checks exit status, standard error after
the "file:line: " prefix, standard output, the dump and the generated file,
and prints the figures. Never run by CTest.
"""
import argparse, os, random, re, shutil, subprocess, sys, tempfile

import gotypes
import repo
import runs
from gotypes import (EXPORTED, KEYWORDS, SMALL_PARAM_NAMES, Gen, ascii_lowered, camel, lowered, small_method_name,
                     small_type)

PROJECTS = os.path.join(repo.ROOT, "tests", "testdata", "projects")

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

    # Implementations, in a package of a random name (choices of their own, so
    # that rng's sequence stays the same).
    xrng = random.Random(seed * 15485863 + 11)
    pkg = xrng.choice(IMPL_PACKAGES)
    nfiles = rng.randint(1, 6)
    fnames = sorted(set(rng.choice(["a", "b", "c", "handlers", "lifecycle", "text", "x_test", "Z", ".hidden", "workspace"]) + ".go" for _ in range(nfiles)))
    files = {f: ["package " + pkg, "", 'import "context"', "", "var _ context.Context", ""] for f in fnames}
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
    # Exported methods written by hand, on the type itself or not.
    for n in names:
        if xrng.random() < 0.15:
            recv = xrng.choice(WRITTEN_RECEIVERS).replace("T0", tname)
            files[xrng.choice(fnames)].append("func %s%s(%s) {}\n" % (recv, n, ", ".join(g.fields() if xrng.random() < 0.5 else [])))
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
            "package %s_test\n\nfunc (s *Server) %s() {}\n" % (pkg, lowered(names[0]) if names else "x"))
    r = xrng.random()
    if r < 0.05:  # a second package: without lspimpl, none is chosen
        open(os.path.join(impl, "zz_other.go"), "w").write("package another\n\nfunc (s *Server) x() {}\n")
    elif r < 0.1:  # an external test package in a file go build compiles
        open(os.path.join(impl, "ext.go"), "w").write("package %s_test\n\nfunc (s *Server) %s() {}\n"
                                                      % (pkg, lowered(names[-1]) if names else "x"))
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


# The implementing package's names: lspimpl most often.
IMPL_PACKAGES = ["lspimpl"] * 4 + ["kvimpl", "server", "impl", "main", "ünïimpl", "other", "lspimpl_x"]
# Receivers of the exported methods written by hand; T0 stands for the -t type.
WRITTEN_RECEIVERS = ["(s *Server) ", "(s Server) ", "(Server) ", "(*Server) ", "(s *(Server)) ", "(s ((Server))) ",
                     "(s *Server[T]) ", "(s Server[K, V]) ", "(s **Server) ", "(o *other) ", "(s []Server) ",
                     "(s pkg.Server) ", "", "(s *T0) "]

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
        open(stubs, "w").write("// Code generated by stubsmith. DO NOT EDIT.\n\npackage lspimpl\n\n"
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


def make_small_project(root, seed):
    rng = random.Random(seed)
    os.makedirs(os.path.join(root, "impl"))
    used = set()
    methods = []
    for _ in range(rng.choice([0, 1, 2, 3, 5, 8, 12])):
        name = small_method_name(rng, used)
        nparams = rng.choice([0, 1, 2, 2, 3, 4, 5])
        params = [small_type(rng) for _ in range(nparams)]
        results = [small_type(rng) for _ in range(rng.choice([0, 1, 1, 2, 3]))]
        methods.append((name, params, results))
    lines = ["package protocol", "", "import \"context\"", "", "type Server interface {"]
    for name, params, results in methods:
        ps = []
        for i, t in enumerate(params):
            ps.append(("p%d %s" % (i, t)) if rng.random() < 0.3 else t)
        # A field's names either all appear or none do.
        if any(" " in p and not p.startswith("interface") for p in ps):
            ps = ["p%d %s" % (i, t) for i, t in enumerate(params)]
            if ps and rng.random() < 0.3:
                ps[0] = "q, " + ps[0]  # two names sharing one type: still one field
        res = ", ".join(results)
        if len(results) > 1 or (len(results) == 1 and rng.random() < 0.2):
            res = "(" + res + ")"
        lines.append("\t%s(%s) %s" % (name, ", ".join(ps), res))
    lines.append("}")
    with open(os.path.join(root, "api.go"), "w") as f:
        f.write("\n".join(lines) + "\n")

    files = {}
    for name, params, results in methods:
        if rng.random() < 0.45:
            continue
        n = len(params)
        r = rng.random()
        if r < 0.7:
            count = n  # names for every position
        elif r < 0.85:
            count = n + rng.randint(1, 2)  # surplus names
        elif n <= 1 or rng.random() < 0.1:
            count = 0  # no parameters at all
        else:
            count = n
        fields = []
        if count > 1 and rng.random() < 0.03:
            count -= 1  # fewer names than positions: the generator refuses
        unnamed = rng.random() < 0.3
        for i in range(count):
            t = params[i] if i < n else "int"
            if unnamed:
                fields.append(t.replace("Ä", "A"))
            elif rng.random() < 0.3:
                # Blank, the stub's receiver, or an argN the stub would pick.
                fields.append("%s %s" % (rng.choice(["_", "s", "arg%d" % rng.randint(0, 3),
                                                     "arg%d_" % rng.randint(0, 3)]), "T%d" % i))
            else:
                fields.append("%s%d %s" % (rng.choice(SMALL_PARAM_NAMES), i, "T%d" % i))
        recv = "(s *Server) " if rng.random() < 0.7 else ""
        fname = rng.choice(["a.go", "b.go", "c.go"])
        files.setdefault(fname, []).append(
            "func %s%s(%s) {}" % (recv, ascii_lowered(name), ", ".join(fields)))
    for fname, funcs in files.items():
        with open(os.path.join(root, "impl", fname), "w") as f:
            f.write("package lspimpl\n\n" + "\n\n".join(funcs) + "\n")
    if not files:
        with open(os.path.join(root, "impl", "server.go"), "w") as f:
            f.write("package lspimpl\n\ntype Server struct{}\n")
    return ["-d", "api.go", "-u", "impl", "-o", "out.go"]


# Platform projects (--platforms): a plain interface whose implementations
# sit in files that go build compiles only for some targets: platform
# suffixes in their names and //go:build or // +build constraints in their
# headers (now and then malformed, misplaced or after a byte-order mark).
# Files left out for the target hold duplicates and syntax errors, so that
# reading one shows. Each run has its own GOOS, GOARCH, CGO_ENABLED and
# GOFLAGS tags.
PLATFORM_OS = ["linux", "windows", "darwin", "android", "ios", "illumos", "solaris", "freebsd", "plan9",
               "js", "aix", "hurd", "zos", "nacl", "wasip1"]
PLATFORM_ARCH = ["amd64", "arm64", "386", "arm", "wasm", "loong64", "riscv64", "ppc64le", "mips64", "s390x",
                 "amd64p32", "riscv"]
PLATFORM_TAGS = PLATFORM_OS + PLATFORM_ARCH + [
    "unix", "cgo", "gc", "gccgo", "go1.1", "go1.18", "go1.99", "go1.100", "go1.0", "ignore", "extra", "x",
    "goexperiment.regabiargs", "goexperiment.arenas", "boringcrypto", "ünï", "a.b_c"]
PLATFORM_TYPES = ["*InitializeParams", "string", "int", "[]Location", "*[]TextEdit", "bool"]


def platform_expr(rng, depth=0):
    """A //go:build expression."""
    r = rng.random()
    if depth < 3 and r < 0.2:
        return "(%s)" % platform_expr(rng, depth + 1)
    if depth < 3 and r < 0.35:
        return "!" + platform_expr(rng, depth + 1)
    if depth < 3 and r < 0.6:
        return "%s %s %s" % (platform_expr(rng, depth + 1), rng.choice(["&&", "||"]), platform_expr(rng, depth + 1))
    return rng.choice(PLATFORM_TAGS)


def platform_header(rng):
    """The comments before a file's package clause, with its constraints."""
    r = rng.random()
    if r < 0.25:
        return ""
    if r < 0.6:
        head = "//go:build %s\n" % platform_expr(rng)
    elif r < 0.85:
        head = "".join("// +build %s\n" % " ".join(
            ",".join(rng.choice(["", "!"]) + rng.choice(PLATFORM_TAGS) for _ in range(rng.randint(1, 2)))
            for _ in range(rng.randint(1, 3))) for _ in range(rng.randint(1, 2)))
        if rng.random() < 0.2:
            head = "//go:build %s\n" % platform_expr(rng) + head
    else:
        head = rng.choice(["//go:build linux &&\n", "//go:build !!linux\n", "//go:build ignore\n//go:build linux\n",
                           "//go:build\n", "// +build !!windows\n", "//go:build ignore // why\n",
                           "/*\n//go:build ignore\n*/\n", "// +build\n"])
    if rng.random() < 0.3:
        head = rng.choice(["// Copyright 2024 The Authors.\n\n", "/* Licensed. */\n", "\ufeff"]) + head
    # +build lines count only when a blank line follows them.
    return head + ("\n" if rng.random() < 0.85 else "")


def platform_name(rng, stem):
    """A file name, often with platform elements."""
    r = rng.random()
    if r < 0.25:
        suffix = ""
    elif r < 0.5:
        suffix = "_" + rng.choice(PLATFORM_OS + ["unix", "wasi"])
    elif r < 0.7:
        suffix = "_" + rng.choice(PLATFORM_ARCH)
    elif r < 0.85:
        suffix = "_%s_%s" % (rng.choice(PLATFORM_OS), rng.choice(PLATFORM_ARCH))
    else:
        suffix = rng.choice(["_amd64_linux", "_linux_test_amd64", "_windows.pb", "_x_y", "_linux_x"])
    return stem + suffix + ".go"


def platform_env(rng):
    """The target of one run."""
    env = {}
    if rng.random() < 0.6:
        env["GOOS"] = rng.choice(PLATFORM_OS)
    if rng.random() < 0.5:
        env["GOARCH"] = rng.choice(PLATFORM_ARCH)
    if rng.random() < 0.4:
        env["CGO_ENABLED"] = rng.choice(["0", "1"])
    if rng.random() < 0.4:
        env["GOFLAGS"] = rng.choice(["-tags=extra", "-tags=x,extra", "-mod=mod --tags=ignore", "-tags=ünï -tags=x",
                                     "-tags=boringcrypto", "-tags=a.b_c,"])
    return env


def make_platform_project(root, seed):
    """A platform project at root; its arguments, working directory and environment."""
    rng = random.Random(seed * 31337 + 5)
    os.makedirs(os.path.join(root, "api")); os.makedirs(os.path.join(root, "impl"))
    names = sorted({camel(rng, rng.randint(1, 2)) for _ in range(rng.randint(1, 8))})
    names = [n + "X" if lowered(n) in KEYWORDS else n for n in names]
    methods = {n: [rng.choice(PLATFORM_TYPES) for _ in range(rng.randint(0, 3))] for n in names}
    methods["Initialize"] = ["*InitializeParams"]  # the generated file always imports the protocol
    api = ["package protocol", "", 'import "context"', "", "type Server interface {"]
    for n, ps in methods.items():
        api.append("\t%s(%s) error" % (n, ", ".join(["context.Context"] + ps)))
    api += ["}", "", "type InitializeParams struct{}", "", "type Location struct{}", "", "type TextEdit struct{}", ""]
    open(os.path.join(root, "api", "server.go"), "w").write("\n".join(api))
    files = {"server.go": "package lspimpl\n\ntype Server struct{}\n\nfunc notImplemented(name string) error { return nil }\n"}
    for i in range(rng.randint(1, 8)):
        name = platform_name(rng, rng.choice(["impl", "sys", "os", "z"]) + str(i))
        body = ""
        for n in rng.sample(names, rng.randint(0, min(3, len(names)))):
            ps = ["ctx context.Context"] + ["p%d%s %s" % (j, rng.choice(["", "x", "y"]), t) for j, t in enumerate(methods[n])]
            body += "\nfunc (s *Server) %s(%s) error { return nil }\n" % (lowered(n), ", ".join(ps))
        if rng.random() < 0.15:
            body += "\nfunc (\n"  # read for this target, this stops the run
        files[name] = platform_header(rng) + "package lspimpl\n" + body
    for name, text in files.items():
        with open(os.path.join(root, "impl", name), "w") as f:
            f.write(text)
    return ["-d", "api/server.go", "-u", "impl", "-o", "impl/stubs.go"], ".", platform_env(rng)

# --forms: interfaces that draw every type form at random depth, in a Go
# module that `go build` accepts, so that each generated file can be built,
# vetted and checked to satisfy the interface. A type is a pair: its text
# in the declaring package and in the implementing one (qualified).
FORMS_MODULE = "example.com/forms"
FORMS_DECLS = {
    # name: (declaration, comparable, other file)
    "S": ("type S struct {\n\tA int\n\tB string `json:\"b\"`\n}", True, False),
    "K": ("type K int", True, False),
    "Str": ("type Str = string", True, True),
    "Arr": ("type Arr [N]byte", True, True),
    "Al": ("type Al = [2]S", True, False),
    "M": ("type M map[string]int", False, True),
    "P": ("type P *S", True, False),
    "Fn": ("type Fn func(int) error", False, True),
    "Kk": ("type Kk K", True, True),
    "Named": ("type Named interface{ Do() }", True, False),
}


# With --packages: the declaring file also names other packages' types, and
# its interface embeds interfaces of the standard library, of another package
# of the module and of another file of its own package. The imports every
# file of such a project has (path, name, a use that keeps the import).
PACKAGES_IMPORTS = [("time", "time", "time.Time"), ("net/netip", "netip", "netip.Addr"),
                    ("os", "os", "os.FileMode"), ("io/fs", "fs", "fs.FileMode"),
                    ("net/http", "http", "http.Header"), ("math/big", "big", "big.Int"),
                    ("net/url", "url", "url.URL"), ("io", "io", "io.Reader"), ("net", "net", "net.Conn"),
                    ("fmt", "fmt", "fmt.Stringer"), ("sort", "sort", "sort.Interface"),
                    ("flag", "flag", "flag.Value"), ("hash", "hash", "hash.Hash"),
                    ("container/heap", "heap", "heap.Interface"), ("encoding", "encoding", "encoding.TextMarshaler"),
                    ("database/sql/driver", "driver", "driver.Conn"), (FORMS_MODULE + "/other", "other", "other.Point")]
PACKAGES_LEAVES = [("time.Time", True), ("time.Duration", True), ("os.FileMode", True), ("fs.FileMode", True),
                   ("netip.Addr", True), ("*http.Request", True), ("http.Header", False), ("big.Int", False),
                   ("url.URL", True), ("time.Month", True), ("other.Point", True), ("other.Dur", True),
                   ("other.T", True), ("D", True), ("T", True), ("[2]time.Time", True), ("other.Pair[int]", True)]
PACKAGES_EMBEDS = ["io.Reader", "io.Writer", "io.ReadWriteCloser", "fmt.Stringer", "net.Conn",
                   "http.ResponseWriter", "sort.Interface", "context.Context", "flag.Value", "hash.Hash",
                   "heap.Interface", "encoding.TextMarshaler", "driver.Conn", "fs.File", "http.Handler",
                   "other.Iface", "other.Alias", "Extra", "io.ByteScanner"]
# The methods those interfaces bring: no method of the project's own has
# their names.
PACKAGES_METHODS = {"Close", "Read", "Write", "String", "Set", "Len", "Less", "Swap", "Push", "Pop", "Reset",
                    "Size", "Sum", "BlockSize", "Header", "WriteHeader", "Err", "Done", "Deadline", "Value",
                    "Stat", "Name", "Mode", "ModTime", "IsDir", "Sys", "LocalAddr", "RemoteAddr", "SetDeadline",
                    "SetReadDeadline", "SetWriteDeadline", "Prepare", "Begin", "ServeHTTP", "MarshalText",
                    "ReadByte", "UnreadByte", "Where", "When", "Depth", "Since", "Extra"}
OTHER_PACKAGE = """package other

import (
	"io"
	t "time"
)

type Point struct{ X, Y int }

type Dur t.Duration

type T = t.Time

type Pair[V any] struct{ A, B V }

type Iface interface {
	io.Closer
	Where() (Point, error)
	When() (t.Time, Dur, error)
	Inner
}

type Inner interface {
	Depth() (T, Pair[string], error)
}

type Alias = Iface
"""
packages_mode = False


def forms_type(rng, depth=0, comparable=False):
    return gotypes.forms_type(rng, FORMS_DECLS, PACKAGES_LEAVES if packages_mode else (), depth, comparable)



def forms_signature(rng):
    """Parameters and results: lists of (names, (declaring, implementing)) fields."""
    params = []
    for i in range(rng.choice([0, 1, 2, 2, 3])):
        k = rng.choice([1, 1, 2, 3])
        params.append((["p%d_%d" % (i, j) for j in range(k)], forms_type(rng)))
    if rng.random() < 0.3:
        params = [([], t) for _, t in params]  # unnamed
    if rng.random() < 0.2:
        a, b = forms_type(rng)
        params.append((["rest"] if params and params[0][0] else [], ("..." + a, "..." + b)))
    nres = rng.choice([0, 1, 1, 2, 3])
    results = [([], forms_type(rng)) for _ in range(nres)]
    if results and rng.random() < 0.5:
        results[-1] = ([], rng.choice([("error", "error"), ("any", "any"), ("interface{}", "interface{}"),
                                       ("(error)", "(error)")]))
    if results and rng.random() < 0.2:
        results = [(["r%d" % i], t) for i, (_, t) in enumerate(results)]
    return params, results


def forms_fields(fields, side, paren_single=False):
    out = []
    for names, t in fields:
        out.append((", ".join(names) + " " if names else "") + t[side])
    text = ", ".join(out)
    if paren_single and (len(fields) != 1 or fields[0][0]):
        return " (%s)" % text if fields else ""
    return (" " + text) if fields else ""


def forms_impl_params(rng, params):
    """The implementation's parameters in one of the naming styles."""
    flat = []
    for names, t in params:
        flat += [t] * max(1, len(names))
    style = rng.choice(["same", "renamed", "unnamed", "blank", "receiver", "grouped", "argN"])
    if style == "unnamed" or not flat:
        return ", ".join(t[1] for t in flat)
    out = []
    for i, t in enumerate(flat):
        name = {"same": "x%d" % i, "renamed": "v%d" % i, "blank": rng.choice(["_", "b%d" % i]),
                "receiver": "s" if i == 0 else "q%d" % i, "grouped": "g%d" % i,
                "argN": rng.choice(["arg%d" % ((i + 1) % len(flat)), "_"])}[style]
        out.append("%s %s" % (name, t[1]))
    if style == "grouped":
        merged = []
        for o in out:
            n, t = o.split(" ", 1)
            if merged and merged[-1][1] == t and not t.startswith("..."):
                merged[-1][0].append(n)
            else:
                merged.append([[n], t])
        return ", ".join("%s %s" % (", ".join(n), t) for n, t in merged)
    return ", ".join(out)


def make_forms_project(root, seed, packages=False):
    global packages_mode
    packages_mode = packages
    rng = random.Random(seed * 31337 + 5)
    api = os.path.join(root, "api"); impl = os.path.join(root, "impl")
    os.makedirs(api); os.makedirs(impl)
    open(os.path.join(root, "go.mod"), "w").write("module %s\n\ngo 1.19\n" % FORMS_MODULE)
    used = set()

    def name():
        while True:
            n = camel(rng, rng.randint(1, 2))
            if (n not in used and n not in FORMS_DECLS and n not in ("Error", "G", "N", "Base", "Closer")
                    and lowered(n) not in KEYWORDS and not (packages and n in PACKAGES_METHODS)):
                used.add(n)
                return n

    methods = [(name(), forms_signature(rng)) for _ in range(rng.randint(1, 8))]
    base = [(name(), forms_signature(rng)) for _ in range(rng.randint(0, 2))]
    def decl(n, sig):
        return "%s(%s)%s" % (n, forms_fields(sig[0], 0).strip(), forms_fields(sig[1], 0, True))
    elems = ["\t" + decl(n, sig) for n, sig in methods]
    if base:
        elems.insert(rng.randrange(len(elems) + 1), "\tBase")
    if rng.random() < 0.3:
        elems.insert(rng.randrange(len(elems) + 1), "\terror")
    if rng.random() < 0.2:
        elems.insert(rng.randrange(len(elems) + 1), "\tany")
    imports = '\n\t"context"\n\tjsonx "encoding/json"\n'
    if packages:
        for e in rng.sample(PACKAGES_EMBEDS, rng.randint(0, 4)):
            elems.insert(rng.randrange(len(elems) + 1), "\t" + e)
        imports += "".join('\t"%s"\n' % p for p, n, u in PACKAGES_IMPORTS)
    second = [d for n, (d, _, other) in FORMS_DECLS.items() if other]
    first = [d for n, (d, _, other) in FORMS_DECLS.items() if not other]
    src = ["package protocol", "", "import (%s)" % imports, "",
           "const N = 4", "", "type Server interface {\n%s\n}" % "\n".join(elems), ""]
    if packages:
        src += ["type D time.Duration", "", "type T = time.Time", ""]
        src += ["var _ %s" % u for p, n, u in PACKAGES_IMPORTS] + [""]
        os.makedirs(os.path.join(root, "other"))
        open(os.path.join(root, "other", "other.go"), "w").write(OTHER_PACKAGE)
        open(os.path.join(api, "extra.go"), "w").write(
            'package protocol\n\nimport (\n\tclock "time"\n)\n\n'
            "type Extra interface {\n\tSince(clock.Time) (clock.Duration, S, error)\n}\n")
    if base:
        src.append("type Base interface {\n%s\n}\n" % "\n".join("\t" + decl(n, s) for n, s in base))
    src += first + ["type G[T comparable] struct{ V T }", "", "var _ context.Context", "var _ jsonx.RawMessage", ""]
    open(os.path.join(api, "server.go"), "w").write("\n".join(src) + "\n")
    open(os.path.join(api, "types.go"), "w").write("package protocol\n\n" + "\n\n".join(second) + "\n")
    if rng.random() < 0.3:
        # Files go build leaves out: their declarations do not count.
        open(os.path.join(api, "other_test.go"), "w").write("package protocol_test\n\ntype S int\n")
        open(os.path.join(api, "_skip.go"), "w").write("package protocol\n\ntype S int\n")

    files = {"server.go": ["type Server struct{}", "", "func notImplemented(name string) error { return nil }",
                           "", "var _ protocol.Server = (*Server)(nil)"]}
    # Choices of their own, so that rng's sequence stays the same: the
    # package's name, methods written by hand, plain functions.
    xrng = random.Random(seed * 15485863 + 11)
    pkg = xrng.choice(FORMS_PACKAGES)
    for n, (params, results) in methods + base:
        body = " { panic(\"x\") }" if results else " {}"
        r = xrng.random()
        if r < 0.15:
            files.setdefault(xrng.choice(["a.go", "b.go"]), []).append(
                "func %s %s(%s)%s%s" % (xrng.choice(["(srv *Server)", "(srv Server)", "(Server)", "(srv (*Server))"]),
                                        n, forms_impl_params(xrng, params), forms_fields(results, 1, True), body))
        elif r < 0.3:
            files.setdefault(xrng.choice(["a.go", "b.go"]), []).append(
                "func %s(%s)%s%s" % (lowered(n), forms_impl_params(xrng, params), forms_fields(results, 1, True), body))
        if rng.random() < 0.5:
            continue
        files.setdefault(rng.choice(["a.go", "b.go"]), []).append(
            "func (srv *Server) %s(%s)%s%s" % (lowered(n), forms_impl_params(rng, params),
                                    forms_fields(results, 1, True), body))
    if "\terror" in elems and xrng.random() < 0.3:
        files["server.go"].append("\nfunc (srv *Server) Error() string { return \"\" }")
    extra_imports = "".join('\t"%s"\n' % p for p, n, u in PACKAGES_IMPORTS) if packages else ""
    extra_uses = "".join("var _ %s\n" % u for p, n, u in PACKAGES_IMPORTS) if packages else ""
    for f, ls in files.items():
        open(os.path.join(impl, f), "w").write(
            'package ' + pkg + '\n\nimport (\n\t"context"\n\t"encoding/json"\n%s\n\t"%s/api"\n)\n\n'
            "var _ context.Context\nvar _ json.RawMessage\nvar _ protocol.S\n%s\n" % (extra_imports, FORMS_MODULE, extra_uses)
            + "\n\n".join(ls) + "\n")
    return ["-d", "api/server.go", "-u", "impl", "-o", "impl/stubs.go"]


# The implementing package's names in --forms projects (never main, which
# would need a function main).
FORMS_PACKAGES = ["lspimpl", "lspimpl", "kvimpl", "server", "impl", "handlers", "ünïimpl"]


def go_check(root):
    """Builds and vets the module at root; the failure's text, or None."""
    env = dict(os.environ, GOFLAGS="-mod=mod", GOPROXY="off", GO111MODULE="on",
               GOCACHE=os.environ.get("GOCACHE", os.path.join(tempfile.gettempdir(), "stubsmith-gocache")))
    for cmd in (["go", "build", "./..."], ["go", "vet", "./..."]):
        p = subprocess.run(cmd, cwd=root, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if p.returncode != 0:
            return p.stdout.decode(errors="replace")[:600]
    return None


# The environment that decides which files go build compiles; a run sees
# only what its case sets.
GO_ENV = ("GOOS", "GOARCH", "CGO_ENABLED", "GOFLAGS")


def run(tool, root, sub, args, ast, pwd, extra_env=None):
    """Runs tool (a runs.Tool) with args (where $ROOT stands for root) in
    root/sub, its dump at ast. With pwd, $PWD names the working directory as
    a shell sets it; without, as in the test runner, it does not. extra_env
    holds the case's own settings. Returns the runs.Run, its standard error
    with root written $ROOT."""
    cwd = os.path.join(root, sub)
    os.makedirs(cwd, exist_ok=True)
    env = dict(os.environ)
    for name in GO_ENV:
        env.pop(name, None)
    env.update({k: v.replace("$ROOT", root) for k, v in (extra_env or {}).items()})
    if pwd:
        env["PWD"] = cwd
    else:
        env.pop("PWD", None)
    args = [x.replace("$ROOT", root) for x in args]
    # An output named through a link is read through it, as the tests do.
    r = runs.run(tool, args, cwd, env, ast, out=runs.output_path(args), follow_links=True)
    return r._replace(stderr=r.stderr.replace(root.encode(), b"$ROOT"))


def read_case(case):
    """The arguments, working directory and environment of a fixture case."""
    with open(os.path.join(case, "args")) as f:
        args = f.read().split("\n")[:-1]
    sub = "."
    if os.path.exists(os.path.join(case, "cwd")):
        with open(os.path.join(case, "cwd")) as f:
            sub = f.read().strip()
    env = {}
    if os.path.exists(os.path.join(case, "env")):
        with open(os.path.join(case, "env")) as f:
            env = dict(line.split("=", 1) for line in f.read().split("\n") if line)
    return args, sub, env


def record(a):
    """Writes want/ of each case from the reference tool."""
    cases = a.cases or sorted(os.path.join(PROJECTS, c) for c in os.listdir(PROJECTS))
    for case in cases:
        if os.path.exists(os.path.join(case, "differs")):
            print(os.path.basename(case), "kept: differs from the reference on purpose")
            continue
        args, sub, env = read_case(case)
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "p")
            if os.path.isdir(os.path.join(case, "in")):
                shutil.copytree(os.path.join(case, "in"), root, symlinks=True)
            else:
                os.makedirs(root)
            r = run(runs.reference(a.oracle), root, sub, args, os.path.join(tmp, "ast"), pwd=False, extra_env=env)
        if r.stdout:
            sys.exit(f"{case}: the run wrote to standard output")
        wdir = os.path.join(case, "want")
        shutil.rmtree(wdir, ignore_errors=True)
        os.makedirs(wdir)
        want = {"status": b"%d\n" % r.status, "stderr": runs.without_prefix(r.stderr), "ast": r.ast, "out": r.out}
        for name, data in want.items():
            if data is not None:
                with open(os.path.join(wdir, name), "wb") as f:
                    f.write(data)
        print(os.path.basename(case), r.status, want["stderr"].decode(errors="replace").strip()[:100])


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


def make(root, seed, a):
    """One project of the kind a asks for at root; its arguments, working
    directory and the environment of its run."""
    if a.platforms:
        return make_platform_project(root, seed)
    if a.small:
        return make_small_project(root, seed), ".", {}
    if a.forms:
        return make_forms_project(root, seed, a.packages), ".", {}
    if a.modules:
        return make_module_project(root, seed, a.generic) + ({},)
    return make_project(root, seed, generic=a.generic), ".", {}


def compare(a):
    figures = {"agree": 0, "differ": 0}
    statuses = {}
    for i in range(a.count):
        seed = a.seed + i
        with tempfile.TemporaryDirectory() as tmp:
            gen = os.path.join(tmp, "gen")
            args, sub, env = make(gen, seed, a)
            ref = os.path.join(tmp, "ref"); ours = os.path.join(tmp, "ours")
            shutil.copytree(gen, ref, symlinks=True); shutil.copytree(gen, ours, symlinks=True)
            r = run(runs.reference(a.oracle), ref, sub, args, os.path.join(tmp, "ref.ast"), pwd=True, extra_env=env)
            o = run(runs.ours(os.path.abspath(a.bin)), ours, sub, args, os.path.join(tmp, "our.ast"),
                    pwd=True, extra_env=env)
            diffs = runs.compare(o, r)
            if a.forms and o.status == 0 and shutil.which("go"):
                failure = go_check(ours)
                if failure:
                    diffs.append("go: " + failure)
                    figures["unbuilt"] = figures.get("unbuilt", 0) + 1
                else:
                    figures["built"] = figures.get("built", 0) + 1
            if "status" in diffs or "stderr" in diffs:
                diffs.append("(%r vs %r)" % ((r.status, r.stderr[:200]), (o.status, o.stderr[:200])))
            key = "%s %s" % (r.status, classify(runs.without_prefix(r.stderr).decode(errors="replace")))
            if a.modules and r.status == 0:
                out = r.out or b""
                key += " (imports %s)" % ("the built-in path" if b"langserver/internal/lsp/protocol" in out
                                            else "a module path" if b"\nimport" in out else "nothing")
            statuses[key] = statuses.get(key, 0) + 1
            if diffs:
                figures["differ"] += 1
                print("seed %d: %s" % (seed, " ".join(diffs)))
            else:
                figures["agree"] += 1
    print("%d projects: %d agree, %d differ" % (a.count, figures["agree"], figures["differ"]))
    if a.forms:
        print("go build and vet: %d pass, %d fail" % (figures.get("built", 0), figures.get("unbuilt", 0)))
    for k, v in sorted(statuses.items(), key=lambda kv: -kv[1]):
        print("  %5d  exit %s" % (v, k))
    return figures["differ"] == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("compare")
    c.add_argument("--bin", default=os.path.join(repo.BUILD, "src", "stubsmith"))
    c.add_argument("--oracle", default=repo.ORACLE)
    c.add_argument("--count", type=int, default=200)
    c.add_argument("--seed", type=int, default=1)
    m = sub.add_parser("make")
    m.add_argument("outdir")
    m.add_argument("--seed", type=int, required=True)
    for p in (c, m):
        kind = p.add_mutually_exclusive_group()
        kind.add_argument("--modules", action="store_true", help="projects inside Go modules")
        kind.add_argument("--small", action="store_true",
                          help="small projects whose implementations name parameters in every way")
        kind.add_argument("--platforms", action="store_true",
                          help="implementations behind platform names and build constraints, a random target per run")
        kind.add_argument("--forms", action="store_true",
                          help="Go modules whose interfaces use every type form; compare builds and vets each output")
        p.add_argument("--generic", action="store_true", help="with generic declarations")
        p.add_argument("--packages", action="store_true",
                       help="with --forms: other packages' types and interfaces, the standard library's among them")
    r = sub.add_parser("record")
    r.add_argument("--oracle", default=repo.ORACLE)
    r.add_argument("cases", nargs="*")
    a = ap.parse_args()
    if a.cmd == "compare":
        sys.exit(0 if compare(a) else 1)
    if a.cmd == "record":
        return record(a)
    args, sub, env = make(os.path.join(a.outdir, "in"), a.seed, a)
    open(os.path.join(a.outdir, "args"), "w").write("\n".join(args) + "\n")
    if sub != ".":
        open(os.path.join(a.outdir, "cwd"), "w").write(sub + "\n")
    if env:
        open(os.path.join(a.outdir, "env"), "w").write("".join("%s=%s\n" % kv for kv in env.items()))


if __name__ == "__main__":
    main()
