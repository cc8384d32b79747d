#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree does not follow .clang-format.
# Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files src tests bench fuzz tools sim | grep -E '\.(h|cpp)$')
if ((${#bad[@]})); then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ok"
