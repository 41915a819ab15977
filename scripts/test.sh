#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" -DSELVAR_TESTS=ON -DSELVAR_BENCHMARKS=ON
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
