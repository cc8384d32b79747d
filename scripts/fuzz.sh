#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build (build-fuzz, -DZELVO_FUZZ=ON) and
# runs each one briefly from its seed corpus: the short run of CI (the long one
# is scripts/fuzz-long.sh). FUZZ_SECONDS sets the time per target (default 20);
# inputs grow up to FUZZ_MAX_LEN bytes (default 65536, long replies).
# New inputs go to build-fuzz/corpus, never to the seeds;
# a crash leaves its input in build-fuzz/crashes and fails the script. Each input
# has a time and a memory budget: one that takes longer than FUZZ_INPUT_SECONDS
# (default 5) or makes the target grow past FUZZ_RSS_MB (default 1024) fails too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-fuzz
seconds=${FUZZ_SECONDS:-20}
input_seconds=${FUZZ_INPUT_SECONDS:-5}
rss_mb=${FUZZ_RSS_MB:-1024}
max_len=${FUZZ_MAX_LEN:-65536}

. "$root/scripts/lib/fuzz-build.sh"
for target in "${targets[@]}"; do
  name=$(basename "$target")
  work=$dir/corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "== fuzz $name (${seconds}s)"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$target" -max_total_time="$seconds" \
    -timeout="$input_seconds" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" -max_len="$max_len" \
    -dict="$root/fuzz/replies.dict" -artifact_prefix="$dir/crashes/$name-" -print_final_stats=1 \
    "$work" "${seeds[@]}" 2>"$dir/$name.log" || {
      tail -n 40 "$dir/$name.log" >&2
      echo "fuzz: $name failed" >&2
      exit 1
    }
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$dir/$name.log" | tail -n 2
done
echo "fuzz: ${#targets[@]} targets ran without a failure"
