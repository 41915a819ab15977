#!/usr/bin/env bash
# Configures and builds into build/ (the runnable install folder is build/dist).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DSELVAR_WERROR=ON "$@"
cmake --build "$root/build"
