#!/usr/bin/env bash
# Builds everything and starts the host program with the modules loaded.
# Arguments are passed on to the host program (for example a script file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" >&2
exec "$root/build/dist/zchost" "$@"
