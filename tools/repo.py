"""Where the developer tools find things: the repository they belong to,
its build directory ($BUILD_DIR, default build/), the reference tool
($STUBSMITH_REFERENCE) and the corpus of Go files ($STUBSMITH_CORPUS), the
last two by default in ../shared beside the repository. Every script takes
other locations as arguments too."""
import os, subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.normpath(os.path.join(ROOT, "..", "shared"))
ORACLE = os.environ.get("STUBSMITH_REFERENCE") or os.path.join(SHARED, "bin", "oracle")
CORPUS = os.environ.get("STUBSMITH_CORPUS") or os.path.join(SHARED, "corpus")
BUILD = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build"))


def tool(name, build=BUILD):
    """The path of a C++ tool of tools/ (a CMake target), brought up to date first."""
    subprocess.run(["cmake", "--build", build, "--target", name], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "tools", name)
