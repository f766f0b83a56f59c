#!/usr/bin/env python3
"""Writes a synthetic Go project for the benchmarks: a declaring file with a
large interface and the types of its methods, and a package that implements
nothing yet.

    project.py DIR [--methods N] [--types-per-method N] [--impl-files N] [--seed N]

DIR/api/server.go declares `Server`, an interface of N methods (default 120),
each with its own request and result types and a number of further struct
types beside them; DIR/impl holds the implementing package's files. The
output depends only on the arguments. With the defaults the declaring file
has about 45,000 lines (2 MB), like the project the figures in README.md
were taken on.
"""
import argparse
import os
import random

WORDS = ("Call Cell Code Color Command Completion Declaration Definition Diagnostic "
         "Document Done Execute File Folding Help Highlight Hierarchy Implementation "
         "Inlay Link Moniker Notebook Open Range References Resolve Save Semantic "
         "Signature Symbol Text Tokens Type Value Watched Will Work Workspace").split()
FIELD_TYPES = ("int32", "uint32", "bool", "string", "[]string", "DocumentURI", "*Range",
               "[]Location", "map[string]interface{}", "Position")
SIGNATURES = (
    "ctx context.Context, params *{n}Params) (*{n}Result, error)",
    "context.Context, *{n}Params) error",
    "ctx context.Context) (interface{{}}, error)",
    "ctx context.Context, a, b string, opts []*{n}Params) (n int, err error)",
)


def name(rng, words):
    return "".join(rng.choice(WORDS) for _ in range(words))


def struct(rng, type_name, doc):
    lines = ["// %s %s" % (type_name, doc), "type %s struct {" % type_name]
    for i in range(rng.randint(3, 8)):
        field = "%s%d" % (name(rng, 2), i)
        tag = field[0].lower() + field[1:]
        lines.append('\t%s %s `json:"%s,omitempty"`' % (field, rng.choice(FIELD_TYPES), tag))
    lines.append("}")
    return "\n".join(lines) + "\n"


def declaring_file(rng, methods, parts):
    names = []
    while len(names) < methods:
        n = name(rng, rng.randint(1, 4))
        if n not in names:
            names.append(n)
    out = ["// A language server's protocol types and its server interface.\n",
           "package protocol\n", 'import "context"\n', "type Server interface {"]
    for n in names:
        out.append("\t// %s serves the %s request." % (n, n))
        out.append("\t%s(%s" % (n, rng.choice(SIGNATURES).format(n=n)))
    out.append("}\n")
    for n in names:
        out.append(struct(rng, n + "Params", "holds the parameters of " + n + "."))
        out.append(struct(rng, n + "Result", "is what " + n + " returns."))
        for k in range(parts):
            out.append(struct(rng, "%sPart%d" % (n, k), "is a part of " + n + "'s messages."))
    out.append("""type DocumentURI string

type Position struct {
\tLine      uint32 `json:"line"`
\tCharacter uint32 `json:"character"`
}

type Range struct {
\tStart Position `json:"start"`
\tEnd   Position `json:"end"`
}

type Location struct {
\tURI   DocumentURI `json:"uri"`
\tRange Range       `json:"range"`
}

func (r Range) Empty() bool {
\treturn r.Start == r.End
}
""")
    return "\n".join(out)


IMPL = """package lspimpl

import (
\t"context"

\t"example.com/langserver/internal/lsp/protocol"
)

var _ = protocol.Range{}
var _ context.Context
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--methods", type=int, default=120)
    ap.add_argument("--types-per-method", type=int, default=40)
    ap.add_argument("--impl-files", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    os.makedirs(os.path.join(a.dir, "api"), exist_ok=True)
    os.makedirs(os.path.join(a.dir, "impl"), exist_ok=True)
    with open(os.path.join(a.dir, "api", "server.go"), "w") as f:
        f.write(declaring_file(rng, a.methods, a.types_per_method))
    for i in range(a.impl_files):
        with open(os.path.join(a.dir, "impl", "impl%03d.go" % i), "w") as f:
            f.write(IMPL)
    print(os.path.join(a.dir, "api", "server.go"))


if __name__ == "__main__":
    main()
