#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree does not follow .clang-format.
# Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
# One clang-format per batch of files, a batch per core: it names the files that
# would change, so nothing printed means everything follows the format.
bad=$(git ls-files -z src tests bench fuzz tools sim | grep -zE '\.(h|cpp)$' |
  xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' |
  sort -u)
if [ -n "$bad" ]; then
  printf 'not formatted: %s\n' $bad >&2
  exit 1
fi
echo "format: ok"
