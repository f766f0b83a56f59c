#!/usr/bin/env python3
"""Fault probe: stubsmith over hostile and mutated inputs, against the reference.

Runs our program (best the sanitizer build: ./dev asan, then
build-asan/src/stubsmith) on
  - mutated Go files (from the corpus and the example), each used once as the
    declaring file and once as a file of the implementing package, with an
    output file from an earlier run in place;
  - hostile cases: huge and deep files, invalid UTF-8, NUL bytes, odd line
    directives, a 10,000-file directory, special files, unreadable entries
    (run as the user nobody), things planted at /tmp/ast or at a dump path
    of STUBSMITH_AST, a dump that does not fit (a 64 KiB file system,
    ulimit -f), dump paths that name Go files or files of /proc, -o a FIFO
    without a reader or a name ending in "/", a new output on a full file
    system, //go:build lines of 100,000 operands or parentheses, control
    bytes in names, directives and module paths,
    malformed module paths, standard error a broken pipe, /dev/zero, closed
    standard descriptors, and files nested 10 to 100,000 deep where the
    large stacks cannot be had (ulimit -v 300000 with the release build
    --release, which the sanitizer build cannot run under; a process limit
    that refuses threads with both).
Every run of ours must end with exit status 0 or 1 and at most one line on
standard error, without a signal, a timeout or a sanitizer report. Where
the reference neither hangs nor crashes, exit status, diagnostic (after its
"file:line: " prefix), the dump and the output file must be the reference's.
Inputs with generic code (a generic base file of the corpus, inserted type
parameters, or a reference message about them) are counted apart in the
figures.

usage: tools/fault_probe.py [--bin B] [--release R] [--oracle O] [--corpus DIR]
                            [--count N] [--seed S] [--jobs J] [--timeout SECONDS]
                            [--work DIR] [--only-hostile | --only-mutated] [--minutes M]
Paths default to build-asan/src/stubsmith, build/src/stubsmith and
../shared/{bin/oracle,corpus} relative to the repository. Each run gets its
own /tmp in a private mount namespace (root); otherwise each run has a dump
path of its own (STUBSMITH_AST), and the cases that need root are left out. Differences are kept under WORK/kept/.
"""
import argparse
import os
import random
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
from typing import NamedTuple
from concurrent.futures import ThreadPoolExecutor

import repo
import runs
from gotypes import mutate_bytes as mutate
from runs import read

REPO = repo.ROOT
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
# Printed once by the address sanitizer when an exception leaves a recursion
# more than 64 MiB deep (the parser's nesting limit does): a note, no finding.
ASAN_NOTE = re.compile(rb"==\d+==WARNING: ASan is ignoring requested __asan_handle_no_return.*\n"
                       rb"(False positive error reports may follow\n)?(For details see .*\n)?")
PREVIOUS = b"package lspimpl\n\n// left by an earlier run\n"
ROOT = os.geteuid() == 0

# The reference's messages about type parameters.
GENERIC_MESSAGE = re.compile(rb"type argument|type parameter|type constraint")


class Probe:
    def __init__(self, a):
        self.a = a
        self.lock = threading.Lock()
        self.counts = {}
        self.problems = []  # faults of ours: always listed
        self.kept = 0
        os.makedirs(a.work, exist_ok=True)

    def count(self, key):
        with self.lock:
            self.counts[key] = self.counts.get(key, 0) + 1

    # --- running -----------------------------------------------------------

    def run(self, tool, rundir, args, nobody=False, close=(), extra_tmp=None, pre="", env_extra=None,
            broken_stderr=False, dump_at=None, bin=None):
        """Runs one tool in rundir with its own /tmp (rundir/tmp). pre is shell
        text run first in the same shell (limits, mounts), env_extra more
        environment; with broken_stderr, standard error is a pipe whose reader
        has gone; dump_at, the dump's path relative to rundir where it is
        not /tmp/ast; bin, our program where it is not --bin. Returns the
        runs.Run."""
        tmp = os.path.join(rundir, "tmp")
        if extra_tmp is None:
            os.makedirs(tmp, exist_ok=True)
            os.chmod(tmp, 0o1777)
        prog = runs.ours(bin or self.a.bin) if tool == "ours" else runs.reference(self.a.oracle)
        # Leaks are looked for in the hostile cases; the many mutated runs
        # skip that search, which costs more than the run itself.
        leaks = 0 if self.a.no_leaks else 1
        env = {"PATH": "/usr/bin:/bin", "ASAN_OPTIONS": "exitcode=86:detect_leaks=%d" % leaks,
               "UBSAN_OPTIONS": "exitcode=87:print_stacktrace=1"}
        env.update(env_extra or {})
        closing = " ".join("%d>&-" % fd for fd in close)
        wrap = []
        if ROOT:
            # The dump goes to /tmp/ast, the run's own.
            ast = None
            script = 'mount --bind "$0" /tmp && ' + pre + ' exec "$@" ' + closing
            wrap = ["unshare", "-m", "--propagation", "private", "bash", "-c", script, tmp]
        else:
            ast = env.get("STUBSMITH_AST", os.path.join(tmp, "ast"))
            if close or pre:
                wrap = ["bash", "-c", pre + ' exec "$@" ' + closing, "bash"]
        if nobody:
            wrap += ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        stderr = subprocess.PIPE
        if broken_stderr:
            r, stderr = os.pipe()
            os.close(r)
        try:
            return runs.run(prog, args, rundir, env, ast, dump=dump_at or os.path.join(tmp, "ast"), out="out.go",
                            wrap=wrap, timeout=self.a.timeout, stderr=stderr)
        finally:
            if broken_stderr:
                os.close(stderr)

    def case(self, name, src, args, prepare=None, nobody=False, close=(), generic=False,
             compare=True, **run):
        """Runs both tools on a copy of src each (a directory holding the
        project), checks ours, and compares where that is meaningful. The
        other keywords go to run."""
        base = tempfile.mkdtemp(prefix="case-", dir=self.a.work)
        os.chmod(base, 0o755)
        results = {"oracle": None}
        # Without a comparison the reference is not run: on the inputs meant
        # here it would take all the memory of the machine.
        for tool in ("ours", "oracle") if compare else ("ours",):
            rundir = os.path.join(base, tool)
            os.makedirs(rundir)
            with open(os.path.join(rundir, "out.go"), "wb") as f:
                f.write(PREVIOUS)
            if prepare:
                prepare(rundir)
            if nobody:
                os.chmod(rundir, 0o777)
                os.chmod(os.path.join(rundir, "out.go"), 0o666)
            results[tool] = self.run(tool, rundir, [a.replace("$SRC", src) for a in args],
                                     nobody=nobody, close=close, **run)
        ours, ref = results["ours"], results["oracle"]
        verdict = self.judge(name, ours, ref, generic, compare, src)
        if verdict in ("fault", "differs") and self.kept < 200:
            self.kept += 1
            keep = os.path.join(self.a.work, "kept", "%s-%d" % (re.sub(r"\W", "_", name), self.kept))
            shutil.rmtree(keep, ignore_errors=True)
            os.makedirs(keep)
            if os.path.isdir(src) and sum(len(f) for _, _, f in os.walk(src)) < 100:
                # FIFOs and other special files are left out: copying one
                # opens it, and a FIFO with no writer fails the copy.
                kept = (stat.S_IFREG, stat.S_IFDIR, stat.S_IFLNK)
                special = lambda d, names: [n for n in names
                                            if stat.S_IFMT(os.lstat(os.path.join(d, n)).st_mode) not in kept]
                shutil.copytree(src, os.path.join(keep, "src"), symlinks=True, ignore=special)
            with open(os.path.join(keep, "report"), "w") as f:
                f.write("args: %r\nours: %r\nref:  %r\n" % (args, ours[:2], ref and ref[:2]))
        shutil.rmtree(base, ignore_errors=True)
        return verdict

    def judge(self, name, ours, ref, generic, compare, src):
        err = ASAN_NOTE.sub(b"", ours.stderr)
        fault = None
        if ours.status == "timeout":
            fault = "timeout"
        elif SANITIZER.search(err):
            fault = "sanitizer report"
        elif ours.status not in (0, 1):
            fault = "exit status %s" % ours.status
        elif err.count(b"\n") > 1 or (err and not err.endswith(b"\n")):
            fault = "not one line"
        if fault:
            with self.lock:
                self.problems.append("%s: %s: %s" % (name, fault, err[:600]))
            self.count("fault")
            return "fault"
        if not compare:
            self.count("checked only")
            return "checked"
        if ref.status not in (0, 1):
            self.count("reference hangs or crashes")
            return "checked"
        diff = runs.compare(ours._replace(stderr=err), ref, ("status", "stderr", "ast", "out"))
        # Generic code is told apart in the figures only.
        kind = ", generic code" if generic or GENERIC_MESSAGE.search(ref.stderr) else ""
        if not diff:
            self.count("identical" + kind)
            return "same"
        self.count("differs" + kind)
        with self.lock:
            self.problems.append("%s: differs in %s:\n  ours: %r\n  ref:  %r" % (
                name, " ".join(diff), (ours.status, runs.without_prefix(err)[:200]),
                (ref.status, runs.without_prefix(ref.stderr)[:200])))
        return "differs"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


API = b"""package protocol

import "context"

type Server interface {
\tInitialize(context.Context, *InitializeParams) (*InitializeResult, error)
\tHover(context.Context, *HoverParams) (*Hover, error)
\tExit(context.Context) error
\tDidOpen(ctx context.Context, params *DidOpenTextDocumentParams) error
}
"""
IMPL = b"package lspimpl\n\ntype Server struct{}\n\nfunc (s *Server) exit(_ context.Context) error { return nil }\n"


INTERFACE = re.compile(rb"^type\s+([A-Za-z_]\w*)\s+interface\b", re.M)
UNEXPORTED = re.compile(rb"^func\s+(?:\([^)]*\)\s*)?([a-z]\w*)\s*\(", re.M)


def api_for(rng, impl):
    """An interface whose methods the implementing file may implement."""
    names = sorted(set(UNEXPORTED.findall(impl)))[:30] or [b"exit"]
    kinds = [b"context.Context", b"*Params", b"int", b"string", b"[]Item", b"map[string]int"]
    lines = [b"package protocol", b"", b'import "context"', b"", b"type Server interface {"]
    for n in names:
        params = b", ".join(rng.choice(kinds) for _ in range(rng.choice([0, 1, 2, 2, 3])))
        res = rng.choice([b"", b"error", b"(*Result, error)"])
        lines.append(b"\t" + n[:1].upper() + n[1:] + b"(" + params + b") " + res)
    return b"\n".join(lines + [b"}", b""])


def mutated_cases(probe, rng, count):
    a = probe.a
    bases = []
    for d, _, fs in os.walk(a.corpus):
        for f in sorted(fs):
            if f.endswith(".go"):
                bases.append(os.path.join(d, f))
    bases.sort()
    bases.append(os.path.join(REPO, "examples/langserver/internal/lsp/protocol/server.go"))
    texts = {p: read(p) for p in bases}
    print("classifying %d base files" % len(bases), flush=True)
    with ThreadPoolExecutor(a.jobs) as ex:
        kinds = list(ex.map(lambda p: runs.run(runs.command([a.oracle, "generic"]), [p]).stdout.strip(), bases))
    generic_base = {p for p, k in zip(bases, kinds) if k == b"generic"}
    print("%d of them generic" % len(generic_base), flush=True)
    others = list(texts.values())

    def one(i):
        if a.minutes and time.monotonic() > probe.deadline:
            return
        probe.count("mutated files")
        r = random.Random(a.seed * 1000003 + i)
        base = r.choice(bases)
        data, gen = mutate(r, texts[base], others)
        gen = gen or base in generic_base
        src = tempfile.mkdtemp(prefix="src-", dir=a.work)
        try:
            # As the declaring file, -t naming one of its interfaces.
            names = INTERFACE.findall(texts[base])
            typ = r.choice(names).decode() if names and r.random() < 0.9 else "Server"
            write(os.path.join(src, "decl/m.go"), data)
            write(os.path.join(src, "impl/server.go"), IMPL)
            probe.case("mutated %d (%s) declaring" % (i, os.path.basename(base)), src,
                       ["-t", typ, "-d", "$SRC/decl/m.go", "-u", "$SRC/impl", "-o", "out.go"],
                       generic=gen)
            # As a file of the implementing package.
            impl = re.sub(rb"^package\s+\w+", b"package lspimpl", texts[base], count=1, flags=re.M) \
                if r.random() < 0.9 else texts[base]
            impl, gen2 = mutate(r, impl, others)
            write(os.path.join(src, "api/server.go"), api_for(r, impl))
            write(os.path.join(src, "use/m.go"), impl)
            probe.case("mutated %d (%s) implementing" % (i, os.path.basename(base)), src,
                       ["-d", "$SRC/api/server.go", "-u", "$SRC/use", "-o", "out.go"],
                       generic=gen or gen2)
        finally:
            shutil.rmtree(src, ignore_errors=True)
        if i % 500 == 0:
            print("  %d mutated files, %s" % (i, dict(sorted(probe.counts.items()))), flush=True)

    with ThreadPoolExecutor(a.jobs) as ex:
        list(ex.map(one, range(count)))


# --- hostile cases -----------------------------------------------------------
#
# Each case is a row: a project (api.go, impl/server.go and more files, or a
# function that sets up what a file cannot hold), the arguments, and how the
# probe runs it. Texts too large to keep at hand are functions that make them.

STD = ["-d", "$SRC/api.go", "-u", "$SRC/impl", "-o", "out.go"]


class Hostile(NamedTuple):
    name: str
    api: object = API          # the declaring file: bytes, or a function that makes them
    impl: object = IMPL        # impl/server.go, likewise
    files: dict = {}           # more files, by path in the project
    setup: object = None       # a function of the project directory: what files cannot say
    args: list = STD
    run: dict = {}             # to Probe.case: prepare, compare, close, pre, env_extra...
    root_only: bool = False


def both(name, text, **run):
    """text as the declaring file, then as an implementing file."""
    return [Hostile(name + " declaring", api=text, run=run), Hostile(name + " implementing", impl=text, run=run)]


def args(d="$SRC/api.go", u="$SRC/impl", o="out.go"):
    return ["-d", d, "-u", u, "-o", o]


# Texts, each as the declaring file and as a file of the implementing package.
DEPTHS = (1000, 100000, 1000000)
DEEP = [
    ("deep pointers", lambda n: b"package protocol\ntype Server interface { M(" + b"*" * n + b"int) error }\n"),
    ("deep slices", lambda n: b"package protocol\ntype Server interface { M(" + b"[]" * n + b"int) error }\n"),
    ("deep parens", lambda n: b"package protocol\nvar x = " + b"(" * n + b"1" + b")" * n +
     b"\ntype Server interface { M() }\n"),
    ("deep blocks", lambda n: b"package lspimpl\nfunc f() " + b"{" * n + b"}" * n + b"\n"),
    ("deep func types", lambda n: b"package protocol\ntype Server interface { M(" + b"func(" * n + b")" * n +
     b") }\n"),
    ("deep interfaces", lambda n: b"package protocol\ntype Server " + b"interface{ M(" * n + b")}" * n + b"\n"),
    ("unclosed", lambda n: b"package protocol\ntype Server interface { M(" + b"[" * n),
]
LINE_DIRECTIVES = [b"//line :0", b"//line x.go:0", b"//line x.go:99999999999999999999",
                   b"//line x.go:2147483647:2147483647", b"//line x.go:-1", b"//line :5:", b"//line ::",
                   b"//line x.go:1:0", b"/*line a:1:1*/", b"//line " + b"x" * 100000 + b".go:7",
                   b"//line \xff.go:3", b"//line x.go:1\x00", b"//line /abs/../x.go:3:4"]
TEXTS = [
    ("huge interface", lambda: b"package protocol\n\nimport \"context\"\n\ntype Server interface {\n" + b"".join(
        b"\tMethod%d(ctx context.Context, p *P%d) (*R%d, error)\n" % (i, i, i) for i in range(100000)) + b"}\n"),
    ("one long line", lambda: b"package protocol\ntype Server interface { " + b"; ".join(
        b"M%d(int) error" % i for i in range(200000)) + b" }\n"),
    ("long identifier", lambda: b"package protocol\ntype Server interface { " + b"A" * 3000000 + b"(x int) error }\n"),
    ("many parameters", lambda: b"package protocol\ntype Server interface { M(" +
     b", ".join(b"int" for _ in range(100000)) + b") error }\n"),
] + [("%s %d" % (name, n), lambda f=f, n=n: f(n)) for n in DEPTHS for name, f in DEEP] + [
    ("invalid UTF-8", b"package protocol\ntype Server interface { M\xff\xfe(x \xc3) error }\n"),
    ("invalid UTF-8 in comment and string", b"package protocol\n// \xff\xfe\nvar s = \"\xc3\x28\"\n"
     b"type Server interface { M() }\n"),
    ("NUL bytes", b"package protocol\x00\ntype Server interface { M(\x00) error }\n\x00"),
    ("NUL in identifier", b"package protocol\ntype Server interface { M\x00x() }\n"),
    ("only NUL", b"\x00" * 1000),
    ("BOM", b"\xef\xbb\xbfpackage protocol\ntype Server interface { M() }\n"),
    ("BOM in the middle", b"package protocol\n\xef\xbb\xbftype Server interface { M() }\n"),
    ("empty file", b""),
    ("CR line ends", b"package protocol\r\ntype Server interface {\r\nM()\r\n}\r\n"),
] + [row for i, d in enumerate(LINE_DIRECTIVES) for row in (
    ("line directive %d" % i, b"package protocol\n" + d + b"\ntype Server interface { M(\n) error; N(x) ( }\n"),
    ("line directive, ok %d" % i, b"package protocol\n" + d + b"\ntype Server interface { M(x int) error }\n"))] + [
    ("many comments", lambda: b"package protocol\n" + b"// comment\n" * 300000 + b"type Server interface { M() }\n"),
    ("huge string", lambda: b"package protocol\nvar s = \"" + b"x" * 5000000 + b"\"\ntype Server interface { M() }\n"),
    ("huge raw string", lambda: b"package protocol\nvar s = `" + b"\n" * 1000000 +
     b"`\ntype Server interface { M() }\n"),
    ("control bytes in a line directive", b"package protocol\n//line a\x1bb\x07c\x7fd.go:5\n"
     b"type Server interface { M( }\n/*line e\rf\x1b]0;t\x07.go:9:3*/var x = )\n"),
]

# Setting up what a file cannot hold, in the project d.
def many_files(d, duplicate=False):
    """10,000 files, one of them forwarding, and maybe a second one."""
    for i in range(10000):
        write(os.path.join(d, "impl/f%05d.go" % i), b"package lspimpl\n\nfunc helper%d() {}\n" % i)
    write(os.path.join(d, "impl/f09999.go"), b"package lspimpl\n\nfunc (s *Server) hover(x, y int) {}\n")
    if duplicate:
        write(os.path.join(d, "impl/f05000.go"), b"package lspimpl\n\nfunc (s *Server) hover() {}\n")


def fifo_as_impl(d):
    os.remove(os.path.join(d, "impl/server.go"))
    os.rmdir(os.path.join(d, "impl"))
    os.mkfifo(os.path.join(d, "impl"))


def sparse(d):
    with open(os.path.join(d, "sparse.go"), "wb") as f:
        f.truncate(6 << 30)


def unreadable(*paths, fifo=False):
    """As the user nobody: the paths in the project made unreadable (mode 0), an
    unreadable FIFO in impl, or impl made unlistable ("impl" alone)."""
    def setup(d):
        for p, mode in (("", 0o755), ("impl", 0o755), ("api.go", 0o644), ("impl/server.go", 0o644), ("..", 0o755)):
            os.chmod(os.path.join(d, p), mode)
        work = os.path.dirname(os.path.dirname(d))
        os.chmod(work, os.stat(work).st_mode | 0o755)
        for p in paths:
            os.chmod(os.path.join(d, p), 0o311 if p == "impl" else 0)
        if fifo:
            os.mkfifo(os.path.join(d, "impl/fifo.go"), 0)
    return setup


# Set up in each tool's own run directory (Probe.case's prepare).
def own_dump(what):
    """What stands at the dump path own/ast that STUBSMITH_AST names."""
    def prepare(rundir):
        p = os.path.join(rundir, "own", "ast")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if what == "earlier file":
            write(p, b"x" * 100000)
        elif what == "link":
            os.symlink(os.path.join(rundir, "out.go"), p)
        elif what == "directory":
            os.mkdir(p)
        elif what == "hard link":
            os.link(os.path.join(rundir, "out.go"), p)
    return prepare


def planted(what):
    """What stands at the run's own /tmp/ast (root: each run has a /tmp of its own)."""
    def prepare(rundir):
        p = os.path.join(rundir, "tmp", "ast")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        os.chmod(os.path.dirname(p), 0o1777)
        if what == "fifo":
            os.mkfifo(p)
        elif what == "dir":
            os.mkdir(p)
        elif what == "link":
            os.symlink("/etc/passwd", p)
        elif what == "hard link":
            write(os.path.join(rundir, "tmp", "target"), b"precious\n")
            os.link(os.path.join(rundir, "tmp", "target"), p)
        elif what == "socket":
            s = socket.socket(socket.AF_UNIX)
            s.bind(p)
            s.close()
        elif what == "other":
            write(p, b"another user's\n")
            os.chmod(p, 0o666)
            os.chown(p, 65534, 65534)
    return prepare


def fifo_out(rundir):
    os.remove(os.path.join(rundir, "out.go"))
    os.mkfifo(os.path.join(rundir, "out.go"))


CONTROL_BYTES = {"impl/b\x1b\r\n.go": b"package lspimpl\n\nfunc (\n"}
LARGE = b"package protocol\n\ntype Server interface {\n" + b"".join(
    b"\tM%d(x int) error\n" % i for i in range(3000)) + b"}\n"
SMALL_FS = "mkdir -p /tmp/small && mount -t tmpfs -o size=64k tmpfs /tmp/small &&"
# Build constraints of 100,000 operands, or 100,000 parentheses deep: the
# files they leave out hold a duplicate.
BUILD_EXPRS = [("operands", lambda: b" || ".join(b"t%d" % i for i in range(100000)) + b" || ignore"),
               ("nesting", lambda: b"(" * 100000 + b"ignore" + b")" * 100000),
               ("negations", lambda: b"!(" * 100000 + b"ignore" + b")" * 100000)]
# Deep nesting where the large stacks cannot be had: the address space
# limited (not for the sanitizer build, which cannot run so), or a process
# limit that refuses threads (as nobody: root is exempt). Ours alone; the
# dump of a deep file is many GiB, cut by a file size limit.
NESTED = {"values": lambda n: b"var x = []any{" + b"{" * n + b"}" * n + b"}\n",
          "blocks": lambda n: b"func f() " + b"{" * n + b"}" * n + b"\n",
          "parens": lambda n: b"var y = " + b"(" * n + b"1" + b")" * n + b"\n"}
# (name, shell text run first, as nobody, builds: "release" and "bin" name
# --release and --bin, and a case's name ends in its build directory's name)
LIMITS = [("ulimit -v 300000", "ulimit -v 300000 && ulimit -f 65536 &&", False, ("release",)),
          ("no threads", "ulimit -f 65536 && ulimit -u 1 &&", True, ("release", "bin"))]
NESTED_CASES = [
    Hostile("%s nested %d, %s file, %s, {build}" % (kind, depth, role, limit),
            api=(lambda b=body, n=depth: b"package protocol\n" + b(n) + b"type Server interface { M() error }\n")
            if role == "declaring" else API,
            impl=(lambda b=body, n=depth: b"package lspimpl\n" + b(n)) if role == "implementing" else IMPL,
            run=dict(pre=pre, nobody=nobody, compare=False, bin=build,
                     env_extra={"ASAN_OPTIONS": "exitcode=86:detect_leaks=0"}),
            root_only=limit == "no threads")
    for depth in (10, 1000, 20000, 100000) for kind, body in NESTED.items()
    for limit, pre, nobody, builds in LIMITS for build in builds for role in ("declaring", "implementing")]

HOSTILE = [row for name, text in TEXTS for row in both(name, text)] + [
    Hostile("many blank parameters",
            api=b"package protocol\ntype Server interface { M(" + b", ".join(b"int" for _ in range(20000)) +
            b") error }\n",
            impl=b"package lspimpl\nfunc (s *Server) m(" + b", ".join(b"_ int" for _ in range(20000)) +
            b") error { return nil }\n"),
    Hostile("10,000 files", setup=many_files),
    Hostile("10,000 files, duplicate", setup=lambda d: many_files(d, duplicate=True)),
    # Special files and odd arguments.
    Hostile("FIFO named *.go", setup=lambda d: os.mkfifo(os.path.join(d, "impl/x.go"))),
    Hostile("FIFO as -u", setup=fifo_as_impl),
    Hostile("link to /dev/zero named *.go", setup=lambda d: os.symlink("/dev/zero", os.path.join(d, "impl/z.go"))),
    Hostile("dangling link named *.go", setup=lambda d: os.symlink("nowhere", os.path.join(d, "impl/z.go"))),
    Hostile("directory named *.go", setup=lambda d: os.mkdir(os.path.join(d, "impl/sub.go"))),
    Hostile("-o /dev/full", args=args(o="/dev/full")),
    Hostile("-o /dev/null", args=args(o="/dev/null")),
    Hostile("-o a directory", args=args(o="$SRC/impl")),
    Hostile("-o the declaring file", args=args(o="$SRC/./api.go")),
    Hostile("long path", args=args(d="$SRC/" + "x/" * 3000 + "api.go")),
    Hostile("-d a directory", args=args(d="$SRC/impl")),
    # The reference runs out of memory on these; ours refuses them as too large.
    Hostile("-d a 6 GB sparse file", setup=sparse, args=args(d="$SRC/sparse.go"), run=dict(compare=False)),
    Hostile("-d /dev/zero", setup=sparse, args=args(d="/dev/zero"), run=dict(compare=False)),
] + [
    # The reference writes the diagnostic into the dump when only 2 is closed.
    Hostile("duplicate with %s closed" % (close,), impl=IMPL + b"func (s *Server) exit(x int) {}\n",
            run=dict(close=close, compare=close != (2,)))
    for close in ((2,), (1, 2), (0, 1, 2))
] + [
    # Control bytes in names, directives and module paths: one line each.
    Hostile("control bytes in an implementing file's name", files=CONTROL_BYTES),
    Hostile("control bytes in the declaring file's name", files=CONTROL_BYTES,
            args=args(d="$SRC/x\x1b[31m\a\r\ny\x7f.go")),
] + [Hostile("malformed module path %d" % i, files={"go.mod": b"module " + m + b"\n"})
     for i, m in enumerate([b'ex"a\\".org/x', b'"a/../b"', b"a\x1bb", b"/abs", b"a/", b"\xc3\x84"])] + [
    Hostile("standard error a broken pipe, success", run=dict(broken_stderr=True)),
    Hostile("standard error a broken pipe, failure", args=args(d="$SRC/none.go"), run=dict(broken_stderr=True)),
    Hostile("dump past ulimit -f", api=LARGE, run=dict(pre="ulimit -f 64 &&")),
] + [
    # The dump path from STUBSMITH_AST: fresh, an earlier file, and refused.
    Hostile("STUBSMITH_AST, %s" % what, run=dict(prepare=own_dump(what), env_extra={"STUBSMITH_AST": "own/ast"},
                                                  dump_at="own/ast"))
    for what in ("fresh", "earlier file", "link", "directory", "hard link")
] + [
    # A dump path that names a Go source or module file, or a file of /proc
    # whose mode cannot be set: refused before anything is written.
    Hostile("STUBSMITH_AST %s" % name, run=dict(env_extra={"STUBSMITH_AST": name},
                                                dump_at=name if not name.startswith("/") else "no-dump"))
    for name in ("out.go", "go.mod", "go.work.sum", "missing/x.go", "x.go/", "/proc/self/comm")
] + [
    # -o a FIFO without a reader, a name ending in "/".
    Hostile("-o a FIFO without a reader", run=dict(prepare=fifo_out)),
    Hostile("-o a file with a trailing slash", args=args(o="out.go/")),
    Hostile("-o a missing file with a trailing slash", args=args(o="new.go/")),
] + [
    Hostile("//go:build of 100,000 %s" % kind, files={
        "impl/x.go": lambda e=expr: b"//go:build " + e() + b"\n\npackage lspimpl\n\nfunc (s *Server) exit(x int) {}\n"})
    for kind, expr in BUILD_EXPRS
] + NESTED_CASES + [
    Hostile("/tmp/ast: %s" % what, run=dict(prepare=planted(what)), root_only=True)
    for what in ("fifo", "dir", "link", "hard link", "socket", "other")
] + [
    # A dump, or a new output, on a full file system.
    Hostile("dump on a 64 KiB file system", api=LARGE,
            run=dict(pre=SMALL_FS, env_extra={"STUBSMITH_AST": "/tmp/small/ast"}), root_only=True),
    Hostile("new output on a 64 KiB file system", api=LARGE, args=args(o="/tmp/small/new.go"), run=dict(pre=SMALL_FS),
            root_only=True),
    # Unreadable entries, run as nobody.
    Hostile("unreadable file in impl, as nobody", files={"impl/secret.go": b"package lspimpl\n"},
            setup=unreadable("impl/secret.go"), run=dict(nobody=True), root_only=True),
    Hostile("unreadable declaring file, as nobody", files={"impl/secret.go": b"package lspimpl\n"},
            setup=unreadable("api.go"), run=dict(nobody=True), root_only=True),
    Hostile("unlistable impl, as nobody", files={"impl/secret.go": b"package lspimpl\n"},
            setup=unreadable("impl"), run=dict(nobody=True), root_only=True),
    Hostile("unreadable FIFO in impl, as nobody", files={"impl/secret.go": b"package lspimpl\n"},
            setup=unreadable(fifo=True), run=dict(nobody=True), root_only=True),
]


def hostile_cases(probe):
    """Runs every row of HOSTILE that this user can set up, each in a project of its own."""
    root = tempfile.mkdtemp(prefix="hostile-", dir=probe.a.work)
    os.chmod(root, 0o755)
    made = lambda x: x() if callable(x) else x
    for i, c in enumerate(HOSTILE):
        if c.root_only and not ROOT:
            continue
        d = os.path.join(root, "case-%d" % i)
        write(os.path.join(d, "api.go"), made(c.api))
        write(os.path.join(d, "impl/server.go"), made(c.impl))
        for f, t in c.files.items():
            write(os.path.join(d, f), made(t))
        if c.setup:
            c.setup(d)
        run, name = dict(c.run), c.name
        if "bin" in run:
            run["bin"] = getattr(probe.a, run["bin"])
            name = name.format(build=os.path.basename(os.path.dirname(os.path.dirname(run["bin"]))))
        probe.case(name, d, c.args, **run)
        shutil.rmtree(d, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(REPO, "build-asan/src/stubsmith"))
    ap.add_argument("--release", default=os.path.join(REPO, "build/src/stubsmith"),
                    help="the release build, for the limits the sanitizer build cannot run under")
    ap.add_argument("--oracle", default=repo.ORACLE)
    ap.add_argument("--corpus", default=repo.CORPUS)
    ap.add_argument("--count", type=int, default=20000, help="mutated files (default 20000)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--work", default=os.path.join(REPO, "build-asan/probe"))
    ap.add_argument("--only-hostile", action="store_true")
    ap.add_argument("--only-mutated", action="store_true")
    ap.add_argument("--minutes", type=float, default=0,
                    help="start no mutated file after this many minutes (default: no limit)")
    a = ap.parse_args()
    a.no_leaks = False
    a.bin, a.release, a.oracle, a.corpus, a.work = map(os.path.abspath, (a.bin, a.release, a.oracle, a.corpus, a.work))
    for p in (a.bin, a.release, a.oracle):
        if not os.access(p, os.X_OK):
            sys.exit("fault_probe: cannot run %s" % p)
        # As root each run gets a /tmp of its own, which hides what the real
        # one holds.
        if ROOT and os.path.realpath(p).startswith("/tmp/"):
            sys.exit("fault_probe: %s is under /tmp, which the runs cannot see: copy it elsewhere" % p)
    if not ROOT:
        print("fault_probe: not root: each run's dump at a path of its own, root-only cases left out")
    probe = Probe(a)
    probe.deadline = time.monotonic() + a.minutes * 60
    if not a.only_mutated:
        print("hostile cases", flush=True)
        hostile_cases(probe)
        print("  %s" % dict(sorted(probe.counts.items())), flush=True)
    if not a.only_hostile:
        a.no_leaks = True
        mutated_cases(probe, random.Random(a.seed), a.count)
    for line in probe.problems:
        print(line)
    print("runs: %s" % dict(sorted(probe.counts.items())))
    faults = probe.counts.get("fault", 0)
    differs = probe.counts.get("differs", 0) + probe.counts.get("differs, generic code", 0)
    print("faults of ours: %d; unexplained differences: %d" % (faults, differs))
    sys.exit(1 if faults or differs else 0)


if __name__ == "__main__":
    main()
