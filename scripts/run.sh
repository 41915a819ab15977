#!/usr/bin/env bash
# Builds the host program and the modules (not the tests and benchmarks:
# scripts/test.sh builds those) and starts it with the modules loaded.
# Arguments are passed on to the host program (for example a script file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" -DSELVAR_TESTS=OFF -DSELVAR_BENCHMARKS=OFF >&2
exec "$root/build/dist/zchost" "$@"
