"""Running the generator, ours or the reference, and comparing two runs.

Every script that starts either tool, or one of our checkers, goes
through here: one way to start a tool with a
dump path of its own, one record of what a run left behind, one rule for
what must agree. Ours takes its dump path from STUBSMITH_AST, the reference
from ORACLE_AST_PATH, so two runs never share /tmp/ast.
"""
import os, re, stat, subprocess
from typing import NamedTuple, Optional

# The "file:line: " prefix of a diagnostic names the source line that
# reported it: the only place where the two tools may differ.
PREFIX = re.compile(rb"^[^:\n]*:[0-9]+: ", re.M)

# What a run left behind, as compare() looks at it.
FIELDS = ("status", "stderr", "stdout", "ast", "out")


class Tool(NamedTuple):
    argv: list      # the command that starts it, before the generator's arguments
    ast_var: str    # the environment variable that names its dump path (None: it writes none)


def ours(binary):
    return Tool([binary], "STUBSMITH_AST")


def reference(oracle):
    return Tool([oracle, "gen"], "ORACLE_AST_PATH")


def command(argv):
    """A tool that writes no dump: one of the reference's other commands
    (dump, parse, generic, fmt) or one of our checkers."""
    return Tool(list(argv), None)


class Run(NamedTuple):
    status: object            # the exit status, or "timeout"
    stderr: bytes
    stdout: bytes
    ast: Optional[bytes]      # the dump, None where the run left no regular file
    out: Optional[bytes]      # the output file, likewise


def read(path, follow_links=False):
    """A regular file's bytes (never opening a FIFO; following a link only
    with follow_links), or None."""
    try:
        if not stat.S_ISREG((os.stat if follow_links else os.lstat)(path).st_mode):
            return None
        with open(path, "rb") as f:
            return f.read()
    except (OSError, ValueError):
        return None


def run(tool, args, cwd=None, env=None, ast=None, dump=None, out=None, wrap=(), timeout=None,
        stderr=subprocess.PIPE, follow_links=False, input=None):
    """Runs tool with args in cwd and the environment env, with the tool's
    dump variable set to ast (None: left as env has it). wrap goes before
    the tool's command (a shell that sets limits or mounts, another user);
    stderr may be a descriptor to write to instead of a pipe. Returns a Run
    whose dump is read from dump (default: ast) and output from out, both
    relative to cwd, through a link only with follow_links. Standard input
    is input (bytes), or empty; env defaults to this process's environment."""
    env = dict(os.environ if env is None else env)
    if ast is not None:
        env[tool.ast_var] = ast
    try:
        stdin = {"input": input} if input is not None else {"stdin": subprocess.DEVNULL}
        p = subprocess.run(list(wrap) + tool.argv + list(args), cwd=cwd, env=env, stdout=subprocess.PIPE,
                           stderr=stderr, timeout=timeout, **stdin)
        status, err, sout = p.returncode, p.stderr or b"", p.stdout
    except subprocess.TimeoutExpired as e:
        status, err, sout = "timeout", e.stderr or b"", e.stdout or b""
    dump = dump or ast
    here = lambda p: os.path.join(cwd or ".", p)
    return Run(status, err, sout, read(here(dump), follow_links) if dump else None,
               read(here(out), follow_links) if out else None)


def output_path(args):
    """The output file an argument list names with -o, or None."""
    return args[args.index("-o") + 1] if "-o" in args[:-1] else None


def without_prefix(stderr):
    return PREFIX.sub(b"", stderr)


def compare(a, b, fields=FIELDS):
    """The fields in which runs a and b differ, standard error compared
    without the prefix of its diagnostics."""
    def norm(r, f):
        v = getattr(r, f)
        return without_prefix(v) if f == "stderr" else v
    return [f for f in fields if norm(a, f) != norm(b, f)]
