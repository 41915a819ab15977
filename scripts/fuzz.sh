#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) into build-fuzz/ and runs each from the seed corpus
# in fuzz/corpus/ for the given number of seconds (default 30: CI's smoke).
# A longer run, e.g. an hour each:   scripts/fuzz.sh 3600
# What a run finds is left in build-fuzz/findings/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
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
  work="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  echo "fuzzing $t for $seconds s"
  if ! "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" > "$build/$t.log" 2>&1; then
    echo "FAILED: $t (see $build/$t.log and $findings/)"
    tail -n 40 "$build/$t.log"
    failed=1
  else
    grep -E "^stat::number_of_executed_units" "$build/$t.log" || true
  fi
done
exit "$failed"
