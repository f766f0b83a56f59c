#!/usr/bin/env python3
"""Record the reference tool's behaviour on the fixture projects.

    refresh_projects.py [--oracle PATH] [CASE_DIR...]

Each case directory under tests/testdata/projects holds:
    in/     the project, copied to a fresh directory for every run
    args    the command-line arguments, one per line; $ROOT stands for that
            fresh directory
    cwd     (optional) the working directory of the run, relative to it
and gets want/ with what `oracle gen` does there:
    status  the exit status
    stderr  standard error, each diagnostic without its "file:line: " prefix,
            the fresh directory written as $ROOT
    ast     the dump, when the run wrote one
    out     the generated file, when the run wrote one
Run by hand; review the diff before committing. CTest never calls this.
"""
import argparse, os, re, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECTS = os.path.join(HERE, "..", "testdata", "projects")
PREFIX = re.compile(rb"^[^:\n]*:[0-9]+: ", re.M)


def run_case(case, oracle):
    args = open(os.path.join(case, "args")).read().split("\n")[:-1]
    cwd_file = os.path.join(case, "cwd")
    sub = open(cwd_file).read().strip() if os.path.exists(cwd_file) else "."
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "p")
        if os.path.isdir(os.path.join(case, "in")):
            shutil.copytree(os.path.join(case, "in"), root, symlinks=True)
        else:
            os.makedirs(root)
        os.makedirs(os.path.join(root, sub), exist_ok=True)
        ast = os.path.join(tmp, "ast")
        args = [a.replace("$ROOT", root) for a in args]
        env = dict(os.environ, ORACLE_AST_PATH=ast)
        p = subprocess.run([oracle, "gen"] + args, cwd=os.path.join(root, sub), env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        want = {"status": b"%d\n" % p.returncode,
                "stderr": PREFIX.sub(b"", p.stderr).replace(root.encode(), b"$ROOT")}
        if p.stdout:
            sys.exit(f"{case}: the run wrote to standard output")
        if os.path.exists(ast):
            want["ast"] = open(ast, "rb").read()
        if "-o" in args:
            outp = os.path.join(root, sub, args[args.index("-o") + 1])
            if os.path.isfile(outp):
                want["out"] = open(outp, "rb").read()
        return want


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--oracle", default="/work/shared/bin/oracle")
    ap.add_argument("cases", nargs="*")
    a = ap.parse_args()
    cases = a.cases or sorted(os.path.join(PROJECTS, c) for c in os.listdir(PROJECTS))
    for case in cases:
        want = run_case(case, a.oracle)
        wdir = os.path.join(case, "want")
        shutil.rmtree(wdir, ignore_errors=True)
        os.makedirs(wdir)
        for name, data in want.items():
            with open(os.path.join(wdir, name), "wb") as f:
                f.write(data)
        print(os.path.basename(case), want["status"].decode().strip(),
              want["stderr"].decode(errors="replace").strip()[:100])


if __name__ == "__main__":
    main()
