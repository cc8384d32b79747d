#!/usr/bin/env bash
# A driver script with no command, only comments or blanks, ends the run at once
# with success; a missing script fails at once, naming it.
# Usage: script_exits.sh ZELVO
set -euo pipefail
zelvo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-script-exits.XXXXXX")
trap 'rm -rf "$work"' EXIT
run() { timeout 20 "$zelvo" --headless --fast --data-dir "$work/app" --service-url https://127.0.0.1:9 \
  --ap-address 127.0.0.1:9 --script "$1" >"$work/out.log" 2>&1; }
: >"$work/empty.zs"
printf '# only a comment\n\n   \n# another\n' >"$work/comments.zs"
for s in empty comments; do
  rc=0; run "$work/$s.zs" || rc=$?
  [ "$rc" = 0 ] || { echo "FAIL: $s script: exit $rc (124 = still running after 20 s)"; cat "$work/out.log"; exit 1; }
done
rc=0; run "$work/missing.zs" || rc=$?
[ "$rc" != 0 ] && [ "$rc" != 124 ] || { echo "FAIL: missing script: exit $rc"; cat "$work/out.log"; exit 1; }
grep -q "missing.zs" "$work/out.log" || { echo "FAIL: no word on the missing script"; exit 1; }
echo "script exits: ok"
