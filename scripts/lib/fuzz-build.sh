# Sourced by the fuzz scripts: configures the clang build of the libFuzzer
# targets (build-fuzz, -DZELVO_FUZZ=ON), builds them and sets `targets` to their
# binaries. Expects `root` and `dir`.
cmake -S "$root" -B "$dir" -G Ninja -DZELVO_FUZZ=ON -DZELVO_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j "$(nproc)" --target zelvo_fuzzers

mkdir -p "$dir/crashes"
shopt -s nullglob
targets=("$dir"/fuzz/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets built" >&2
  exit 1
fi
