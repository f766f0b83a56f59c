"""Random Go types and files, and random edits of Go text: what the tools
that compare with the reference generate and mutate.

Each generator draws only from the random source it is given, in a fixed
order: the same seed makes the same text, so that a case seen once can be
made again. A change here changes every run made with an earlier seed.
"""
import random, re

# --- types of the random whole-run projects (gen_projects.py) ---------------

WORDS = ("text document did open close change save will rename hover signature help "
         "completion resolve definition declaration type implementation references highlight "
         "symbol code action lens link color formatting range folding selection call").split()
EXPORTED = ["Location", "Range", "Position", "DocumentURI", "Ärger", "Ωmega", "TextEdit"]
LOWER = ["string", "int", "bool", "error", "byte", "uint32", "float64", "any", "ärger", "_x", "ǅ"]
QUAL = ["context.Context", "json.RawMessage", "pkg.Item", "pkg.Sub", "protocol.Foo"]
BAD = ["map[string]int", "chan int", "<-chan bool", "func()", "func(int) error", "struct{}",
       "struct{ a int }", "(int)", "(*Location)"]
GENERIC_TYPES = ["List[int]", "*List[Location]", "Pair[string, int]", "[]Set[DocumentURI]",
                 "pkg.Box[int]", "Opt[T]"]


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


# Small projects: api.go and impl/ side by side, a handful of methods, and
# implementations that name their parameters in every way: all or none
# named, blank, named like the receiver or like the names forwarding stubs
# make up (argN), too few or too many. Method names are lowered by the ASCII
# rule only, so a method whose name starts with another capital never finds
# an implementation.
SMALL_EXPORTED = ["Location", "Range", "Hover", "TextEdit", "Ärger", "Δelta", "URI", "DocumentSymbol",
                  "VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn"]
SMALL_UNEXPORTED = ["int", "string", "error", "bool", "byte", "any", "float64", "uri", "ßtate", "_x"]
SMALL_QUALIFIED = ["context.Context", "json.RawMessage", "time.Duration", "io.Reader", "ünï.Cödé",
                   "context.Context", "json.RawMessage", "time.Duration", "Wrapped.Inner"]
SMALL_PARAM_NAMES = ["ctx", "params", "p", "x", "_", "übung", "a1", "veryLongParameterNameThatKeepsGoing",
                     "s", "arg"]
SMALL_METHODS = ["Initialize", "Hover", "Definition", "DidOpen", "Exit", "Ärgern", "Öffnen", "foo",
                 "résumé", "X", "Shutdown", "CodeLensResolveWithAVeryLongNameIndeed", "Do_It", "Σ"]


def small_type(rng, depth=0):
    r = rng.random()
    if depth > 3 or r < 0.35:
        return rng.choice(SMALL_EXPORTED)
    if r < 0.5:
        return rng.choice(SMALL_UNEXPORTED)
    if r < 0.62:
        return rng.choice(SMALL_QUALIFIED)
    if r < 0.75:
        return "*" + small_type(rng, depth + 1)
    if r < 0.85:
        return "[]" + small_type(rng, depth + 1)
    if r < 0.9:
        return "[%d]%s" % (rng.randint(0, 9), small_type(rng, depth + 1))
    if r < 0.95:
        return "interface{}"
    return "interface{ M() }"


def small_method_name(rng, used):
    while True:
        name = rng.choice(SMALL_METHODS)
        if rng.random() < 0.5:
            name += str(rng.randint(0, 99))
        if name not in used:
            used.add(name)
            return name


def ascii_lowered(name):
    b = name.encode()
    if b[:1].isupper() and b[:1].isascii():
        b = b[:1].lower() + b[1:]
    return b.decode()


# --- types as the interface reader renders them (gen_printer_cases.py) -----

def rand_rendered(rng, depth=0):
    """A type as the interface reader renders it."""
    r = rng.random()
    if depth > 3 or r < 0.4:
        return "protocol." + rng.choice(SMALL_EXPORTED)
    if r < 0.55:
        return rng.choice(SMALL_UNEXPORTED)
    if r < 0.65:
        return rng.choice(SMALL_QUALIFIED)
    if r < 0.8:
        return "*" + rand_rendered(rng, depth + 1)
    if r < 0.93:
        return "[]" + rand_rendered(rng, depth + 1)
    return "interface{}"


# --- the type forms of --forms projects (gen_projects.py) -------------------

def forms_type(rng, decls, package_leaves=(), depth=0, comparable=False):
    """A random type as (declaring text, implementing text). decls: the
    declaring package's own types, name: (declaration, comparable, other
    file); package_leaves: other packages' types, (text, comparable)."""
    leaves = [("int", "int"), ("string", "string"), ("bool", "bool"), ("byte", "byte"), ("rune", "rune"),
              ("float64", "float64"), ("complex128", "complex128"), ("uintptr", "uintptr"),
              ("context.Context", "context.Context")]
    if package_leaves:
        leaves += [(t, t if t not in ("D", "T") else "protocol." + t) for t, c in package_leaves
                   if c or not comparable]
    if not comparable:
        leaves += [("error", "error"), ("any", "any"), ("jsonx.RawMessage", "json.RawMessage")]
    # Interfaces do not satisfy comparable before Go 1.20.
    leaves += [(n, "protocol." + n) for n, (_, c, _) in decls.items() if c or not comparable]
    if comparable:
        leaves = [l for l in leaves if l[0] not in ("context.Context", "Named")]
    r = rng.random()
    if depth >= 3 or r < 0.35:
        return rng.choice(leaves)
    sub = lambda c=False: forms_type(rng, decls, package_leaves, depth + 1, c)
    if comparable:
        r = 0.35 + rng.random() * 0.2
    if r < 0.42:
        a, b = sub(comparable); return "*" + a, "*" + b
    if r < 0.48:
        n = rng.choice([("2", "2"), ("N", "protocol.N"), ("N + 1", "protocol.N + 1"), ("2*N", "2*protocol.N"),
                        ("(N - 1) * 2", "(protocol.N - 1) * 2"), ("len(\"abc\")", "len(\"abc\")")])
        a, b = sub(comparable); return "[%s]%s" % (n[0], a), "[%s]%s" % (n[1], b)
    if r < 0.55:
        a, b = sub(comparable); return "(" + a + ")", "(" + b + ")"
    if r < 0.6:
        a, b = sub(); return "[]" + a, "[]" + b
    if r < 0.65:
        k, kb = sub(True); v, vb = sub(); return "map[%s]%s" % (k, v), "map[%s]%s" % (kb, vb)
    if r < 0.7:
        d = rng.choice(["chan ", "<-chan ", "chan<- "]); a, b = sub(); return d + a, d + b
    if r < 0.77:
        ps = [sub() for _ in range(rng.randint(0, 2))]
        rs = [sub() for _ in range(rng.randint(0, 2))]
        names = rng.random() < 0.5 and ps
        pa = ", ".join(("p%d " % i if names else "") + t[0] for i, t in enumerate(ps))
        pb = ", ".join(("p%d " % i if names else "") + t[1] for i, t in enumerate(ps))
        ra = rb = ""
        if len(rs) == 1:
            ra, rb = " " + rs[0][0], " " + rs[0][1]
        elif rs:
            ra, rb = " (%s)" % ", ".join(t[0] for t in rs), " (%s)" % ", ".join(t[1] for t in rs)
        return "func(%s)%s" % (pa, ra), "func(%s)%s" % (pb, rb)
    if r < 0.84:
        fs = [(n, sub(), rng.choice(["", " `json:\"%s\"`" % n.lower()]) if "," not in n else "")
              for n in (rng.choice(["A", "B, C", "Long"]) for _ in range(rng.randint(0, 3)))]
        seen = set(); fs = [f for f in fs if not (set(f[0].split(", ")) & seen) and not seen.update(f[0].split(", "))]
        if not fs:
            return "struct{}", "struct{}"
        return ("struct{ %s }" % "; ".join("%s %s%s" % (n, t[0], g) for n, t, g in fs),
                "struct{ %s }" % "; ".join("%s %s%s" % (n, t[1], g) for n, t, g in fs))
    if r < 0.9 and not comparable:
        ms = [(rng.choice(["M", "N", "Get"]), sub()) for _ in range(rng.randint(0, 2))]
        ms = list({m[0]: m for m in ms}.values())
        if not ms:
            return "interface{}", "interface{}"
        return ("interface{ %s }" % "; ".join("%s(x %s) error" % (n, t[0]) for n, t in ms),
                "interface{ %s }" % "; ".join("%s(x %s) error" % (n, t[1]) for n, t in ms))
    if r < 0.95:
        a, b = sub(True); return "G[%s]" % a, "protocol.G[%s]" % b
    return rng.choice(leaves)


# --- whole files full of type parameters (random_generic.py) ---------------

GENERIC_NAMES = ["T", "U", "K", "V", "E", "S", "P", "Q", "_", "x", "List", "Pair", "any", "int", "A", "B", "C", "N", "M"]

class GenericFile:
    """Makes the pieces of one file from a seeded random source."""
    def __init__(self, rng): self.r = rng
    def name(self): return self.r.choice(GENERIC_NAMES)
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

def generic_file(seed):
    """The text of random generic file number seed."""
    g = GenericFile(random.Random(seed))
    return "package p\n\n" + "\n\n".join(g.decl() for _ in range(g.r.randint(1, 8))) + "\n"


# --- mutation of bytes: a fault probe's edits (fault_probe.py) -------------

# Inserted by mutations; the ones marked generic bring in type parameters.
TOKENS = [b"{", b"}", b"(", b")", b"[", b"]", b",", b";", b".", b"*", b"...", b"<-", b"func",
          b"interface", b"type", b"struct", b"map[", b"chan ", b"\x00", b"\xff", b"\xc3", b"\xed\xa0\x80",
          b"\xef\xbb\xbf", b"\r", b"\n", b"`", b'"', b"'", b"\\", b"/*", b"*/", b"//", b"0x", b"1e",
          b"'\\u'", b"\n//line x.go:1\n", b"\n//line :99999999999:1\n", b"/*line a:1:1*/",
          b"\n//line :0\n", b"\n//line x.go:-5:3\n", b"\n//line /abs/f.go:7:2147483648\n",
          b"//line \n", b"\n/*line :4294967296*/", b"package lspimpl\n", b"_", b"s"]
GENERIC_TOKENS = [b"[T any]", b"[K comparable, V any]", b"~int | ~string", b"[T, U]", b"~"]


def mutate_bytes(rng, data, others):
    """1 to 4 random edits of data; returns (bytes, whether generic syntax was inserted)."""
    generic = False
    for _ in range(rng.randint(1, 4)):
        n = len(data)
        i = rng.randint(0, n)
        j = min(n, i + rng.choice([1, 1, 2, 5, 20, 200]))
        r = rng.random()
        if r < 0.15 and n:
            k = rng.randrange(n)
            data = data[:k] + bytes([data[k] ^ (1 << rng.randrange(8))]) + data[k + 1:]
        elif r < 0.3:
            data = data[:i] + data[j:]
        elif r < 0.4:
            data = data[:j] + data[i:j] + data[j:]
        elif r < 0.75:
            if rng.random() < 0.06:
                tok, generic = rng.choice(GENERIC_TOKENS), True
            else:
                tok = rng.choice(TOKENS)
            data = data[:i] + tok + data[i:]
        elif r < 0.85 and others:
            o = rng.choice(others)
            k = rng.randint(0, len(o))
            data = data[:i] + o[k:k + rng.randint(1, 300)] + data[j:]
        elif r < 0.9:
            data = data[:i]
        else:
            lines = data.split(b"\n")
            a = rng.randrange(len(lines))
            if rng.random() < 0.5:
                b = rng.randrange(len(lines))
                lines[a], lines[b] = lines[b], lines[a]
            else:
                lines[a:a + 1] = [lines[a]] * rng.randint(2, 50)
            data = b"\n".join(lines)
    return data, generic


# --- mutation of text: one syntax error (syntax_rate.py) -------------------

TOKEN_RE = re.compile(
    r'//[^\n]*|/\*.*?\*/|`[^`]*`|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\''
    r'|[A-Za-z_][A-Za-z_0-9]*|\d[\w.]*|\.\.\.|<<=|>>=|&\^=|&&|\|\||<-|\+\+|--'
    r'|==|!=|<=|>=|:=|[-+*/%&|^<>]=?|&\^|<<|>>|[(){}\[\],;:.=!~]',
    re.S)
STRAY = ['~', '|', '@', '#', '$', '?', '\\', '`', '"', "'", '(', ')', '{', '}', '[', ']',
         ',', ';', ':', '.', '=', '*', '&', '!', '<-', 'x', '1', '\n', '\x00']


def tokens(src):
    return [(m.start(), m.end()) for m in TOKEN_RE.finditer(src)
            if not m.group().startswith(('//', '/*'))]


def mutate_text(src, rnd):
    """One edit of the text src: (its kind, the text)."""
    toks = tokens(src)
    lines = src.split('\n')
    kind = rnd.choice(['deltok', 'deltok', 'duptok', 'swaptok', 'delline', 'dupline',
                       'swapline', 'stray', 'stray', 'truncate'])
    if kind in ('deltok', 'duptok', 'swaptok') and len(toks) > 2:
        i = rnd.randrange(len(toks) - 1)
        a, b = toks[i]
        if kind == 'deltok':
            return kind, src[:a] + src[b:]
        if kind == 'duptok':
            return kind, src[:b] + ' ' + src[a:b] + src[b:]
        c, d = toks[i + 1]
        return kind, src[:a] + src[c:d] + src[b:c] + src[a:b] + src[d:]
    if kind in ('delline', 'dupline', 'swapline') and len(lines) > 2:
        i = rnd.randrange(len(lines) - 1)
        if kind == 'delline':
            del lines[i]
        elif kind == 'dupline':
            lines.insert(i, lines[i])
        else:
            lines[i], lines[i + 1] = lines[i + 1], lines[i]
        return kind, '\n'.join(lines)
    if kind == 'truncate':
        return kind, src[:rnd.randrange(len(src) + 1)]
    at = rnd.randrange(len(src) + 1)
    if toks and rnd.random() < 0.7:
        at = rnd.choice(toks)[rnd.randrange(2)]
    return 'stray', src[:at] + rnd.choice(STRAY) + src[at:]
