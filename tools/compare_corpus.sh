#!/usr/bin/env bash
# Compares our program with the reference tool on every .go file under DIR:
# each file is used as the declaring file of a run that looks for a type that
# does not exist, so the run parses the file, writes the syntax-tree dump and
# finds nothing. Exit status, diagnostic (after its "file:line: " prefix) and
# dump bytes must agree. The files that use type parameters are counted
# among the results too ("generic").
#
#   tools/compare_corpus.sh [-b BINARY] [-r] [-k] DIR
#     -b BINARY  our program (default: $STUBSMITH_BIN or build/src/stubsmith)
#     -r         compare only resolution and dump: rebuild each reference tree
#                with tools/redump (built on demand into build/) instead of
#                running our parser
#     -p         compare parse, resolution and dump without the program: run
#                tools/dumpcheck (built on demand into build/) against the
#                reference's "dump" command
#     -k         keep the work directory and print its path
#   ORACLE (environment): the reference tool (default /work/shared/bin/oracle)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${STUBSMITH_BIN:-$here/build/src/stubsmith}
oracle=${ORACLE:-/work/shared/bin/oracle}
mode=run
keep=0
while getopts "b:rpk" opt; do
  case $opt in
    b) bin=$OPTARG ;;
    r) mode=redump ;;
    p) mode=dumpcheck ;;
    k) keep=1 ;;
    *) echo "usage: $0 [-b BINARY] [-r] [-k] DIR" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-b BINARY] [-r] [-k] DIR" >&2; exit 2; }
dir=$1

# Our program always writes /tmp/ast, which other runs on this machine may
# write or remove at the same time. Where a private mount namespace can be
# had (root), each run gets its own /tmp, a directory of the work area.
work=$(mktemp -d /var/tmp/compare_corpus.XXXXXX)
[ $keep = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/impl" "$work/tmp"
private_tmp=0
if unshare -m sh -c "mount --bind '$work/tmp' /tmp" 2>/dev/null; then private_tmp=1; fi
run_ours() {
  if [ $private_tmp = 1 ]; then
    rm -f "$work/tmp/ast"
    unshare -m sh -c 'mount --bind "$0" /tmp && exec "$@"' "$work/tmp" "$bin" "$@"
  else
    rm -f /tmp/ast
    "$bin" "$@"
  fi
}
ours_ast() { if [ $private_tmp = 1 ]; then echo "$work/tmp/ast"; else echo /tmp/ast; fi; }
printf 'package lspimpl\n' > "$work/impl/impl.go"

if [ $mode = redump ] || [ $mode = dumpcheck ]; then
  tool=$here/build/$mode
  if [ ! -x "$tool" ] || [ "$here/tools/$mode.cc" -nt "$tool" ] \
      || [ "$here/build/src/libgosyntax.a" -nt "$tool" ]; then
    g++ -O2 -std=c++20 -I"$here/src" "$here/tools/$mode.cc" "$here/build/src/libgosyntax.a" \
        -licuuc -lpthread -o "$tool" || exit 2
  fi
elif [ ! -x "$bin" ]; then
  echo "no program at $bin (build it, or pass -b)" >&2
  exit 2
fi

strip_prefix() { sed -E '1s/^[^:]*:[0-9]+: //' "$1"; }

pass=0 fail=0 skip=0 generic=0
failures=()
while IFS= read -r -d '' f; do
  if [ "$("$oracle" generic "$f" 2>/dev/null)" = generic ]; then generic=$((generic + 1)); fi
  rm -f "$work/ref.ast" "$work/our.ast" "$work/ref.out" "$work/our.out"
  ORACLE_AST_PATH=$work/ref.ast "$oracle" gen -t NoSuchType -d "$f" -u "$work/impl" \
      -o "$work/ref.out" 2> "$work/ref.err"
  ref_rc=$?
  why=""
  if [ $mode = redump ]; then
    if [ $ref_rc -ne 0 ]; then skip=$((skip + 1)); continue; fi
    "$tool" "$f" "$work/ref.ast" > "$work/our.ast" 2> "$work/our.err"
    [ $? -eq 0 ] || why="redump failed: $(head -c 200 "$work/our.err")"
  elif [ $mode = dumpcheck ]; then
    "$oracle" dump "$f" > "$work/ref.ast" 2> "$work/ref.err"
    ref_rc=$?
    "$tool" "$f" > "$work/our.ast" 2> "$work/our.err"
    our_rc=$?
    if [ $our_rc -ne $ref_rc ]; then
      why="exit status $our_rc, reference $ref_rc"
    elif ! cmp -s "$work/our.err" "$work/ref.err"; then
      why="error: $(head -c 200 "$work/our.err") | reference: $(head -c 200 "$work/ref.err")"
    fi
  else
    for attempt in 1 2; do  # without a private /tmp, a second try rules out another run's /tmp/ast
      rm -f "$work/our.ast"
      run_ours -t NoSuchType -d "$f" -u "$work/impl" -o "$work/our.out" 2> "$work/our.err"
      our_rc=$?
      if [ -e "$(ours_ast)" ]; then cp "$(ours_ast)" "$work/our.ast"; fi
      why=""
      if [ $our_rc -ne $ref_rc ]; then
        why="exit status $our_rc, reference $ref_rc"
      elif ! cmp -s <(strip_prefix "$work/our.err") <(strip_prefix "$work/ref.err"); then
        why="diagnostic: $(strip_prefix "$work/our.err" | head -c 200) | reference: $(strip_prefix "$work/ref.err" | head -c 200)"
      fi
      if [ -z "$why" ] && [ -e "$work/ref.ast" ]; then
        if ! cmp -s "$work/ref.ast" "$work/our.ast"; then
          why="dump differs: $(cmp "$work/ref.ast" "$work/our.ast" 2>&1 | head -1)"
        fi
      fi
      [ -z "$why" ] && break
    done
  fi
  if [ -z "$why" ] && [ $mode != run ] && [ -e "$work/ref.ast" ]; then
    if ! cmp -s "$work/ref.ast" "$work/our.ast"; then
      why="dump differs: $(cmp "$work/ref.ast" "$work/our.ast" 2>&1 | head -1)"
    fi
  fi
  if [ -z "$why" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1)); failures+=("$f: $why")
  fi
done < <(find "$dir" -name '*.go' -type f -print0 | sort -z)

for x in "${failures[@]}"; do echo "FAIL $x"; done
[ $keep = 1 ] && echo "work directory: $work"
echo "$pass passed, $fail failed, $skip skipped ($generic of the files use type parameters)"
[ $fail -eq 0 ]
