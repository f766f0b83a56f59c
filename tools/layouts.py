#!/usr/bin/env python3
"""The projects of tests/testdata/layouts.txt: recording what the reference
tool does there, and comparing stubsmith with it (the dump included).

    layouts.py record [--oracle O] [NAME...]
    layouts.py compare [--bin BIN] [--oracle O] [NAME...]

record rewrites the want/ sections of the cases named (default: all) from
`oracle gen`; review the diff before committing. compare runs both tools on
each case and reports every difference, and whether the directory chosen
for each package equals what `go list -find -f {{.Dir}}` prints. Never run
by CTest. The file's own head says what a case holds.
"""
import argparse, os, re, shutil, subprocess, sys, tempfile

import repo
import runs

LAYOUTS = os.path.join(repo.ROOT, "tests", "testdata", "layouts.txt")
# The environment every run starts from: what the case does not set is unset.
UNSET = ("GOFLAGS", "GOWORK", "GO111MODULE", "GOPATH", "GOMODCACHE", "GOOS", "GOARCH", "CGO_ENABLED")


def parse(text):
    """The head and the cases: a list of (name, [(section, body)])."""
    head, _, rest = text.partition("\n=== ")
    cases = []
    for chunk in ("=== " + rest).split("\n=== ") if rest else []:
        chunk = chunk[4:] if chunk.startswith("=== ") else chunk
        name, _, body = chunk.partition("\n")
        sections = []
        for m in re.finditer(r"^-- (.+?) --\n(.*?)(?=^-- .+? --\n|\Z)", body, re.M | re.S):
            sections.append((m.group(1), m.group(2)))
        cases.append((name.strip(), sections))
    return head, cases


def write(head, cases):
    out = [head]
    for name, sections in cases:
        out.append("\n=== %s\n" % name)
        for sec, body in sections:
            out.append("-- %s --\n%s" % (sec, body))
    text = "".join(out)
    return text if text.endswith("\n") else text + "\n"


def materialize(sections, root):
    """Writes the case's files under root; returns args, cwd and env."""
    args, cwd, env = [], root, dict(os.environ, GOPROXY="off", GOSUMDB="off", GOENV="off")
    for k in UNSET:
        env.pop(k, None)
    for sec, body in sections:
        if sec == "args":
            args = body.split("\n")[:-1]
        elif sec == "cwd":
            cwd = os.path.join(root, body.strip())
        elif sec == "env":
            for line in body.split("\n"):
                if line:
                    k, v = line.split("=", 1)
                    env[k] = v.replace("$ROOT", root)
        elif not sec.startswith("want/"):
            path = os.path.join(root, sec)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(body)
    os.makedirs(cwd, exist_ok=True)
    env["PWD"] = cwd
    return args, cwd, env


def run(tool, sections, tmp, tag):
    root = os.path.join(tmp, tag)
    args, cwd, env = materialize(sections, root)
    r = runs.run(tool, args, cwd, env, os.path.join(tmp, tag + ".ast"), out=runs.output_path(args))
    return r._replace(stderr=runs.without_prefix(r.stderr).replace(root.encode(), b"$ROOT")), root, cwd, env


def selected(cases, names):
    return [c for c in cases if not names or c[0] in names]


def record(a):
    head, cases = parse(open(LAYOUTS).read())
    for i, (name, sections) in enumerate(cases):
        if a.names and name not in a.names:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            r, _, _, _ = run(runs.reference(a.oracle), sections, tmp, "p")
        kept = [s for s in sections if not s[0].startswith("want/")]
        kept += [("want/status", "%d\n" % r.status), ("want/stderr", r.stderr.decode())]
        if r.out is not None:
            kept.append(("want/out", r.out.decode()))
        cases[i] = (name, kept)
        print(name, r.status, r.stderr.decode(errors="replace").strip()[:100])
    with open(LAYOUTS, "w") as f:
        f.write(write(head, cases))


def go_list_dirs(root, cwd, env, text):
    """For every import path the declaring files of the case import, what
    go list -find says its directory is (None: not found)."""
    paths = sorted(set(re.findall(r'^\s*(?:import\s+)?(?:\w+\s+)?"([^"]+)"\s*$', text, re.M)))
    out = {}
    for p in paths:
        r = subprocess.run(["go", "list", "-find", "-f", "{{.Dir}}", p], cwd=cwd, env=dict(env, GOTOOLCHAIN="local"),
                           capture_output=True, text=True)
        out[p] = r.stdout.strip() if r.returncode == 0 else None
    return out


def compare(a):
    head, cases = parse(open(LAYOUTS).read())
    bad = 0
    for name, sections in selected(cases, a.names):
        with tempfile.TemporaryDirectory() as tmp:
            o, *_ = run(runs.ours(os.path.abspath(a.bin)), sections, tmp, "ours")
            r, root, cwd, env = run(runs.reference(a.oracle), sections, tmp, "ref")
            diffs = runs.compare(o, r)
            print("%s %s: %s %s" % ("DIFFER" if diffs else "same", name, r.status,
                                     r.stderr.decode(errors="replace").strip()[:90]), " ".join(diffs))
            bad += bool(diffs)
            if shutil.which("go"):
                text = "".join(b for s, b in sections if s.endswith(".go") and "/api/" in "/" + s)
                for p, d in go_list_dirs(root, cwd, env, text).items():
                    print("    go list -find %s: %s" % (p, d.replace(root, "$ROOT") if d else "not found"))
    print("%d cases, %d differ" % (len(selected(cases, a.names)), bad))
    return bad == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    r = sub.add_parser("record")
    c = sub.add_parser("compare")
    c.add_argument("--bin", default=os.path.join(repo.BUILD, "src", "stubsmith"))
    for p in (r, c):
        p.add_argument("--oracle", default=repo.ORACLE)
        p.add_argument("names", nargs="*")
    a = ap.parse_args()
    if a.cmd == "record":
        record(a)
    else:
        sys.exit(0 if compare(a) else 1)


if __name__ == "__main__":
    main()
