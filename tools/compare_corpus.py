#!/usr/bin/env python3
"""Compares our program with the reference tool on every .go file under DIR.

Each file is the declaring file of a run that looks for a type that does not
exist, so the run parses the file, writes the syntax-tree dump and finds
nothing. Exit status, diagnostic (after its "file:line: " prefix), standard
output and dump bytes must agree. The files that use type parameters are
counted in the figures too ("generic").

    tools/compare_corpus.py [--bin BINARY] [--oracle ORACLE] [-r | -p] [-k] [DIR]

DIR defaults to ../shared/corpus beside the repository, BINARY to
BUILD/src/stubsmith, ORACLE to ../shared/bin/oracle; BUILD is $BUILD_DIR or
build/ in the repository.
  -r  compare only resolution and dump: rebuild each reference tree with
      BUILD/tools/redump instead of running our parser
  -p  compare parse, resolution and dump without the program: run
      BUILD/tools/dumpcheck against the reference's "dump" command
  -k  keep the work directory and print its path
The tools -r and -p use are brought up to date with cmake first.
"""
import argparse, os, shutil, sys, tempfile

import repo
import runs


def go_files(root):
    for d, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            p = os.path.join(d, f)
            if f.endswith(".go") and os.path.isfile(p) and not os.path.islink(p):
                yield p


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(repo.BUILD, "src", "stubsmith"))
    ap.add_argument("--oracle", default=repo.ORACLE)
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("-r", dest="mode", action="store_const", const="redump")
    mode.add_argument("-p", dest="mode", action="store_const", const="dumpcheck")
    ap.add_argument("-k", dest="keep", action="store_true")
    ap.add_argument("dir", nargs="?", default=repo.CORPUS)
    a = ap.parse_args()
    if not os.access(a.oracle, os.X_OK):
        sys.exit("no reference tool at %s (pass --oracle)" % a.oracle)
    if not os.path.isdir(a.dir):
        sys.exit("no directory %s" % a.dir)
    tool = repo.tool(a.mode) if a.mode else None
    if not a.mode and not os.access(a.bin, os.X_OK):
        sys.exit("no program at %s (build it, or pass --bin)" % a.bin)

    work = tempfile.mkdtemp(prefix="compare_corpus.")
    impl = os.path.join(work, "impl")
    os.makedirs(impl)
    with open(os.path.join(impl, "impl.go"), "w") as f:
        f.write("package lspimpl\n")
    ref_ast, our_ast = os.path.join(work, "ref.ast"), os.path.join(work, "our.ast")
    env = dict(os.environ)
    passed = skipped = generic = 0
    failures = []
    for f in go_files(a.dir):
        g = runs.run(runs.command([a.oracle, "generic"]), [f], work, env)
        generic += g.stdout.strip() == b"generic"
        for p in (ref_ast, our_ast):
            if os.path.exists(p):
                os.remove(p)
        args = ["-t", "NoSuchType", "-d", f, "-u", impl, "-o", os.path.join(work, "out.go")]
        if a.mode == "dumpcheck":
            # Parse errors are compared whole: neither side adds a prefix.
            ref = runs.run(runs.command([a.oracle, "dump"]), [f], work, env, None)
            ours = runs.run(runs.command([tool]), [f], work, env, None)
            diff = [x for x in ("status", "stderr", "stdout") if getattr(ref, x) != getattr(ours, x)]
        else:
            ref = runs.run(runs.reference(a.oracle), args, work, env, ref_ast)
            if a.mode == "redump":
                if ref.ast is None:  # only a file that parses has a tree to rebuild
                    skipped += 1
                    continue
                ours = runs.run(runs.command([tool]), [f, ref_ast], work, env, None)
                diff = ["redump failed"] if ours.status != 0 else \
                    ["ast"] if ours.stdout != ref.ast else []
            else:
                ours = runs.run(runs.ours(a.bin), args, work, env, our_ast)
                diff = runs.compare(ours, ref)
        if not diff:
            passed += 1
            continue
        detail = "(%r vs reference %r)" % ((ours.status, ours.stderr[:200]), (ref.status, ref.stderr[:200]))
        failures.append("%s: %s %s" % (f, " ".join(diff), detail))
    for line in failures:
        print("FAIL", line)
    if a.keep:
        print("work directory:", work)
    else:
        shutil.rmtree(work)
    print("%d passed, %d failed, %d skipped (%d of the files use type parameters)"
          % (passed, len(failures), skipped, generic))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
