#!/usr/bin/env python3
"""Random projects for the stub generator, and their expected results.

A case is a directory holding api.go (package protocol, interface Server),
impl/*.go (package lspimpl) and optionally:
  args        the generator's arguments, one per line (default: -d api.go -u impl -o out.go)
  out.go      an output file that exists before the run
and, once recorded, the results of the reference generator run inside a copy
of the directory:
  want.go     the output file after the run (absent: no file was made)
  want.stderr the diagnostic without its "file:line: " prefix (empty on success)
  want.status the exit status

Used by hand, never by the test suite:
  gen_emit_cases.py random OUTDIR COUNT [SEED]   make COUNT random cases
  gen_emit_cases.py record CASEDIR...            record the reference results
  gen_emit_cases.py compare BIN COUNT [SEED]     run random cases through both
                                                  the reference and BIN, report
  gen_emit_cases.py fmt OUTDIR COUNT [SEED]      random texts of the stub template's
                                                  shape as OUTDIR/NAME.input, with the
                                                  reference formatter's NAME.golden or
                                                  NAME.err
  gen_emit_cases.py fmtrecord FILE.input...      record the formatter's result for inputs
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ORACLE = os.environ.get("ORACLE", "/work/shared/bin/oracle")

EXPORTED = ["Location", "Range", "Hover", "TextEdit", "Ärger", "Δelta", "URI", "DocumentSymbol",
            "VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn"]
UNEXPORTED = ["int", "string", "error", "bool", "byte", "any", "float64", "uri", "ßtate", "_x"]
QUALIFIED = ["context.Context", "json.RawMessage", "time.Duration", "io.Reader", "ünï.Cödé",
             "context.Context", "json.RawMessage", "time.Duration", "Wrapped.Inner"]
PARAM_NAMES = ["ctx", "params", "p", "x", "_", "übung", "a1", "veryLongParameterNameThatKeepsGoing",
               "s", "arg"]


def rand_type(rng, depth=0):
    r = rng.random()
    if depth > 3 or r < 0.35:
        return rng.choice(EXPORTED)
    if r < 0.5:
        return rng.choice(UNEXPORTED)
    if r < 0.62:
        return rng.choice(QUALIFIED)
    if r < 0.75:
        return "*" + rand_type(rng, depth + 1)
    if r < 0.85:
        return "[]" + rand_type(rng, depth + 1)
    if r < 0.9:
        return "[%d]%s" % (rng.randint(0, 9), rand_type(rng, depth + 1))
    if r < 0.95:
        return "interface{}"
    return "interface{ M() }"


def rand_rendered(rng, depth=0):
    """A type as the interface reader renders it."""
    r = rng.random()
    if depth > 3 or r < 0.4:
        return "protocol." + rng.choice(EXPORTED)
    if r < 0.55:
        return rng.choice(UNEXPORTED)
    if r < 0.65:
        return rng.choice(QUALIFIED)
    if r < 0.8:
        return "*" + rand_rendered(rng, depth + 1)
    if r < 0.93:
        return "[]" + rand_rendered(rng, depth + 1)
    return "interface{}"


def rand_method_name(rng, used):
    stems = ["Initialize", "Hover", "Definition", "DidOpen", "Exit", "Ärgern", "Öffnen", "foo",
             "résumé", "X", "Shutdown", "CodeLensResolveWithAVeryLongNameIndeed", "Do_It", "Σ"]
    while True:
        name = rng.choice(stems)
        if rng.random() < 0.5:
            name += str(rng.randint(0, 99))
        if name not in used:
            used.add(name)
            return name


def lowered(name):
    b = name.encode()
    if b[:1].isupper() and b[:1].isascii():
        b = b[:1].lower() + b[1:]
    return b.decode()


def make_case(rng, path):
    os.makedirs(os.path.join(path, "impl"))
    used = set()
    methods = []
    for _ in range(rng.choice([0, 1, 2, 3, 5, 8, 12])):
        name = rand_method_name(rng, used)
        nparams = rng.choice([0, 1, 2, 2, 3, 4, 5])
        params = [rand_type(rng) for _ in range(nparams)]
        results = [rand_type(rng) for _ in range(rng.choice([0, 1, 1, 2, 3]))]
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
    with open(os.path.join(path, "api.go"), "w") as f:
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
                fields.append("%s%d %s" % (rng.choice(PARAM_NAMES), i, "T%d" % i))
        recv = "(s *Server) " if rng.random() < 0.7 else ""
        fname = rng.choice(["a.go", "b.go", "c.go"])
        files.setdefault(fname, []).append(
            "func %s%s(%s) {}" % (recv, lowered(name), ", ".join(fields)))
    for fname, funcs in files.items():
        with open(os.path.join(path, "impl", fname), "w") as f:
            f.write("package lspimpl\n\n" + "\n\n".join(funcs) + "\n")
    if not files:
        with open(os.path.join(path, "impl", "server.go"), "w") as f:
            f.write("package lspimpl\n\ntype Server struct{}\n")


def case_args(case):
    p = os.path.join(case, "args")
    if os.path.exists(p):
        with open(p) as f:
            return [a for a in f.read().split("\n") if a != ""]
    return ["-d", "api.go", "-u", "impl", "-o", "out.go"]


PREFIX = re.compile(rb"^[^:\n]*:[0-9]+: ")


def run(cmd, case):
    """Runs cmd in a copy of case; returns (output bytes or None, stderr message, status)."""
    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "case")
        shutil.copytree(case, work, ignore=shutil.ignore_patterns("want.*", "args"))
        env = dict(os.environ, ORACLE_AST_PATH=os.path.join(tmp, "ast"))
        p = subprocess.run(cmd + case_args(case), cwd=work, env=env, capture_output=True)
        out = None
        o = os.path.join(work, "out.go")
        if os.path.isfile(o):
            with open(o, "rb") as f:
                out = f.read()
        return out, PREFIX.sub(b"", p.stderr), p.returncode


def record(case):
    out, err, status = run([ORACLE, "gen"], case)
    want = os.path.join(case, "want.go")
    if out is None:
        if os.path.exists(want):
            os.remove(want)
    else:
        with open(want, "wb") as f:
            f.write(out)
    with open(os.path.join(case, "want.stderr"), "wb") as f:
        f.write(err)
    with open(os.path.join(case, "want.status"), "w") as f:
        f.write("%d\n" % status)


HEADER = ("\npackage lspimpl\n\n// code generated by stubsmith. DO NOT EDIT.\n\nimport (\n"
          "\t\"context\"\n\n\t\"example.com/langserver/internal/lsp/protocol\"\n)\n\n")


def stub_text(rng):
    """The text the stub template expands to, continuations removed, for random records."""
    text = HEADER
    used = set()
    for _ in range(rng.choice([0, 1, 2, 3, 6, 20])):
        name = rand_method_name(rng, used)
        n = rng.randint(0, 5)
        types = [rand_rendered(rng) for _ in range(n)]
        results = [rand_rendered(rng) for _ in range(rng.randint(0, 3))]
        found = rng.random() < 0.5
        names = [""] * n
        if found and (n > 1 or rng.random() < 0.7) and rng.random() < 0.97:
            names = [rng.choice(PARAM_NAMES) + str(i) for i in range(n)]
        param = ", ".join("%s %s" % (a, t) for a, t in zip(names, types))
        invoke = ", ".join(names)
        result = ", ".join(results)
        if len(results) > 1:
            result = "(" + result + ")"
        text += "\nfunc (s *Server) %s(%s) %s {\n\t" % (name, param, result)
        if found:
            text += " return s.%s(%s)\t" % (lowered(name), invoke)
        else:
            text += "return %snotImplemented(\"%s\")" % ("nil, " if len(results) > 1 else "", name)
        text += "\n}\n"
    return text + "\n"


def fmt_record(path):
    with open(path, "rb") as f:
        src = f.read()
    p = subprocess.run([ORACLE, "fmt"], input=src, capture_output=True)
    base = path[: -len(".input")]
    for ext in (".golden", ".err"):
        if os.path.exists(base + ext):
            os.remove(base + ext)
    if p.returncode == 0:
        with open(base + ".golden", "wb") as f:
            f.write(p.stdout)
    else:
        with open(base + ".err", "wb") as f:
            f.write((p.stdout or p.stderr).rstrip(b"\n"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    cmd = sys.argv[1]
    if cmd == "random":
        out, count = sys.argv[2], int(sys.argv[3])
        rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
        for i in range(count):
            case = os.path.join(out, "random-%03d" % i)
            make_case(rng, case)
            record(case)
    elif cmd == "fmt":
        out, count = sys.argv[2], int(sys.argv[3])
        rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
        os.makedirs(out, exist_ok=True)
        for i in range(count):
            path = os.path.join(out, "stubs-%03d.input" % i)
            with open(path, "w") as f:
                f.write(stub_text(rng))
            fmt_record(path)
    elif cmd == "fmtrecord":
        for path in sys.argv[2:]:
            fmt_record(path)
    elif cmd == "record":
        for case in sys.argv[2:]:
            record(case)
    elif cmd == "compare":
        binary, count = os.path.abspath(sys.argv[2]), int(sys.argv[3])
        rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
        same = differ = 0
        statuses = {}
        with tempfile.TemporaryDirectory() as tmp:
            for i in range(count):
                case = os.path.join(tmp, "c%d" % i)
                make_case(rng, case)
                want = run([ORACLE, "gen"], case)
                got = run([binary], case)
                statuses[want[2]] = statuses.get(want[2], 0) + 1
                if want == got:
                    same += 1
                else:
                    differ += 1
                    keep = os.path.join("/tmp", "emit-diff-%d" % i)
                    shutil.rmtree(keep, ignore_errors=True)
                    shutil.copytree(case, keep)
                    print("differs: %s (kept in %s)" % (i, keep))
                    print("  want:", want[1:], "\n  got: ", got[1:])
        print("same %d, differ %d; reference statuses %s" % (same, differ, statuses))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
