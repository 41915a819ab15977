#!/usr/bin/env bash
# Builds everything and runs every test: the readers under the sanitizers
# over their fuzz seeds, then the test suite (whose summary ends
# the output).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" -DSELVAR_TESTS=ON -DSELVAR_BENCHMARKS=ON
fuzz_status=0
bash "$root/scripts/fuzz.sh" || fuzz_status=$?
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
exit "$fuzz_status"
