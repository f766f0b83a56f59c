"""Where the developer tools find things: the repository they belong to,
its build directory and, beside the repository in ../shared, the reference
tool and the corpus. Every script takes other locations as arguments."""
import os, subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.normpath(os.path.join(ROOT, "..", "shared"))
ORACLE = os.path.join(SHARED, "bin", "oracle")
CORPUS = os.path.join(SHARED, "corpus")
BUILD = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build"))


def tool(name, build=BUILD):
    """The path of a C++ tool of tools/ (a CMake target), brought up to date first."""
    subprocess.run(["cmake", "--build", build, "--target", name], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "tools", name)
