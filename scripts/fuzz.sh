#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) into build-fuzz/ and runs each from the seed corpus
# in fuzz/corpus/.
# Without an argument, CI's check: each target runs every seed (the inputs
# of faults mended among them) under the sanitizers and its checks, and
# nothing else, so that it gives the same answer every run. A search, which
# tries other inputs on each run and more on a quiet machine than on a busy
# one, finds what a gate would then report by chance.
# A search for new faults, e.g. an hour each:   scripts/fuzz.sh 3600
# What a run finds is left in build-fuzz/findings/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-}"
build="$root/build-fuzz"
bash "$root/scripts/setup.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=/usr/bin/clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELVAR_FUZZ=ON -DSELVAR_TESTS=OFF -DSELVAR_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
targets=(dxf_reader binary_reader defaults_reader)
cmake --build "$build" --target "${targets[@]/%/_fuzz}"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
failed=0
for t in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/${t%_reader}"
  findings="$build/findings/$t"
  if [ -n "$seconds" ]; then
    work="$build/corpus/$t"
    budget=(-max_total_time="$seconds")
    echo "fuzzing $t for $seconds s"
  else
    work="$build/smoke/$t"
    rm -rf "$work"
    budget=(-runs=0)
    echo "running $t over its seeds"
  fi
  mkdir -p "$work" "$findings"
  if ! "$build/fuzz/${t}_fuzz" "${budget[@]}" -max_len=65536 -rss_limit_mb=4096 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" > "$build/$t.log" 2>&1; then
    echo "FAILED: $t (see $build/$t.log and $findings/)"
    tail -n 40 "$build/$t.log"
    failed=1
  else
    grep -E "^stat::number_of_executed_units" "$build/$t.log" || true
  fi
done
exit "$failed"
