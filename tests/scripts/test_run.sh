#!/usr/bin/env bash
# scripts/run builds in the project's folder and starts the program in the
# folder it was typed in, so that a file name relative to that folder finds
# its file; it builds the program it starts, not the whole project (tests and
# benchmarks take most of a first build), and refuses a name that is no
# program before it builds anything. Run against a copy of the script in a project of stand-ins: a
# cmake that notes where it is asked to build, and a program that notes
# where it started and with what.
#
# test_run.sh <path of scripts/run>
set -euo pipefail
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project/scripts" "$project/build/nodehub3" "$work/bin" "$work/user"
cp "$1" "$project/scripts/run"

cat >"$work/bin/cmake" <<STUB
#!/bin/sh
while [ \$# -gt 0 ]; do
  case \$1 in
    -B|--build) (cd "\$2" && pwd -P) >>"$work/built_in"; shift ;;
    --target) echo "\$2" >>"$work/targets"; shift ;;
  esac
  shift
done
STUB
cat >"$project/build/nodehub3/nodehub3" <<STUB
#!/bin/sh
{ pwd -P; printf '%s\n' "\$@"; } >"$work/started"
STUB
chmod +x "$work/bin/cmake" "$project/build/nodehub3/nodehub3"

cd "$work/user"
PATH="$work/bin:$PATH" ../project/scripts/run nodehub3 mydeck.bdf "my output.bdf" >/dev/null

fail() {
  echo "$1" >&2
  exit 1
}
[ "$(sort -u "$work/built_in")" = "$project/build" ] ||
  fail "built in $(sort -u "$work/built_in" | tr '\n' ' '), not in $project/build"
[ "$(cat "$work/targets" 2>/dev/null)" = nodehub3 ] ||
  fail "built the targets: $(cat "$work/targets" 2>/dev/null || echo 'all of them'); expected nodehub3 alone"
expected=$(printf '%s\n' "$work/user" mydeck.bdf "my output.bdf")
[ "$(cat "$work/started")" = "$expected" ] ||
  fail "started as: $(cat "$work/started"); expected: $expected"

# A name that is no program builds nothing and says which programs there are.
rm -f "$work/built_in" "$work/targets"
if PATH="$work/bin:$PATH" ../project/scripts/run nodehub 2>"$work/said" >/dev/null; then
  fail "scripts/run started a program that does not exist"
fi
[ ! -e "$work/built_in" ] || fail "scripts/run built for a name that is no program"
grep -q "vavivozavev ponderel vibrascan nodehub3" "$work/said" || fail "refusal said: $(cat "$work/said")"
