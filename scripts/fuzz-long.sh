#!/usr/bin/env bash
# The long fuzzing run, not part of CI (scripts/fuzz.sh is CI's short one): every
# target at the same time for FUZZ_SECONDS (default 600), each with worker
# processes of its own (libFuzzer's -jobs: they share the target's corpus folder
# and take up each other's finds), from the seeds and the dictionary. The screen's
# inputs grow up to FUZZ_MAX_LEN bytes (default 65536: long replies), the parsers'
# up to FUZZ_PARSER_MAX_LEN (default 1024: a few records, many more runs). Workers: FUZZ_WORKERS_STATUS (default 6) for the
# status parser, FUZZ_WORKERS_SCREEN (default 4) for the screen, FUZZ_WORKERS_OTHER
# (default 1) for each other target; all run under nice. The same
# budgets as the short run hold for each input (FUZZ_INPUT_SECONDS, FUZZ_RSS_MB): a
# crash, a slow input or one that grows too large fails the script and leaves the
# input in build-fuzz/crashes. Prints per target the inputs run, per second and per
# CPU second of its workers, the coverage, the corpus and the size of the largest
# input kept, and the cores of the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build-fuzz
seconds=${FUZZ_SECONDS:-600}
input_seconds=${FUZZ_INPUT_SECONDS:-5}
rss_mb=${FUZZ_RSS_MB:-1024}
max_len=${FUZZ_MAX_LEN:-65536}
parser_max_len=${FUZZ_PARSER_MAX_LEN:-1024}

. "$root/scripts/lib/fuzz-build.sh"

workers() {
  case "$1" in
    status_reply_fuzz) echo "${FUZZ_WORKERS_STATUS:-6}" ;;
    screen_reply_fuzz) echo "${FUZZ_WORKERS_SCREEN:-4}" ;;
    *) echo "${FUZZ_WORKERS_OTHER:-1}" ;;
  esac
}
lengths() {
  if [ "$1" = screen_reply_fuzz ]; then echo "-max_len=$max_len"; else echo "-max_len=$parser_max_len"; fi
}

# FUZZ_TARGETS (names, e.g. "status_reply_fuzz screen_reply_fuzz") runs only
# those: one target given the whole machine's cores.
if [ -n "${FUZZ_TARGETS:-}" ]; then
  chosen=()
  for target in "${targets[@]}"; do
    for want in $FUZZ_TARGETS; do [ "$(basename "$target")" = "$want" ] && chosen+=("$target"); done
  done
  ((${#chosen[@]})) || { echo "fuzz-long: none of $FUZZ_TARGETS is built" >&2; exit 2; }
  targets=("${chosen[@]}")
fi
long=$dir/long
rm -rf "$long"
mkdir -p "$long"
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  work=$dir/corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  n=$(workers "$name")
  mkdir -p "$long/$name"
  # `times` leaves the CPU time of the workers in $name.cpu: inputs per CPU second
  # do not depend on what else the machine runs.
  (cd "$long/$name" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 nice -n 10 "$target" \
    -jobs="$n" -workers="$n" -max_total_time="$seconds" -timeout="$input_seconds" -rss_limit_mb="$rss_mb" \
    -malloc_limit_mb="$rss_mb" "$(lengths "$name")" -dict="$root/fuzz/replies.dict" -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$name-" "$work" "${seeds[@]}" >"$long/$name.log" 2>&1 || true
    times >"$long/$name.cpu") &
  pids+=($!)
done
echo "fuzz-long: ${#targets[@]} targets for ${seconds}s on a machine of $(nproc) cores"

failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || true
done

# Bash's `times` writes minutes and seconds: "1m2.5s 0m0.3s" (user, system).
cpuSeconds() { tail -n 1 "$1" | sed -E 's/([0-9]+)m([0-9.]+)s/\1 \2/g' | awk '{print int($1 * 60 + $2 + $3 * 60 + $4)}'; }

printf '%-24s %7s %14s %8s %10s %8s %10s %10s\n' target workers inputs exec/s "per cpu-s" cov corpus largest
for target in "${targets[@]}"; do
  name=$(basename "$target")
  logs=("$long/$name"/fuzz-*.log)
  # libFuzzer exits with a "Done N runs" line; a worker that found something
  # stops early and says why.
  if grep -lE '^==[0-9]+== ?ERROR|^SUMMARY:|ERROR: libFuzzer' "${logs[@]}" >/dev/null 2>&1; then
    for log in $(grep -lE '^==[0-9]+== ?ERROR|^SUMMARY:|ERROR: libFuzzer' "${logs[@]}"); do tail -n 40 "$log" >&2; done
    echo "fuzz-long: $name failed" >&2
    failed=1
  fi
  runs=$(cat "${logs[@]}" | sed -nE 's/^Done ([0-9]+) runs.*/\1/p' | awk '{s += $1} END {print s + 0}')
  cov=$(cat "${logs[@]}" | sed -nE 's/^#[0-9]+.*cov: ([0-9]+).*/\1/p' | sort -n | tail -n 1)
  count=$(find "$dir/corpus/$name" -type f | wc -l)
  largest=$(find "$dir/corpus/$name" -type f -printf '%s\n' | sort -n | tail -n 1)
  cpu=$(cpuSeconds "$long/$name.cpu")
  printf '%-24s %7s %14s %8s %10s %8s %10s %10s\n' "$name" "$(workers "$name")" "$runs" $((runs / seconds)) \
    $((runs / (cpu > 0 ? cpu : 1))) "${cov:-?}" "$count" "${largest:-0} B"
done
exit "$failed"
